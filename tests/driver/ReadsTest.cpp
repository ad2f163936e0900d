// What the driver reads of objects and files: rotation and forward, paths in press, scripts that are
// folders or start with a byte order mark, screenshots that cannot be written.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>

#include "JsonCheck.h"
#include "platform/backend/sdl/Screenshot.h"
#include "platform/core/GameObject.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "tests/support/DriverFixture.h"

namespace {

using DriverReads = DriverFixture;

// The objects are made so that local and world values differ: the lamp itself is only pitched by
// 30 degrees, and the turn of 90 comes from its parent.
TEST_F(DriverReads, RotationAndForwardAreWorldValuesInDegrees) {
    Engine::World& world = app_->world();
    Engine::GameObject* parent = world.CreateGameObject("Turntable");
    parent->transform().localRotation = Engine::Quaternion::Euler(0, 90, 0);
    Engine::GameObject* child = world.CreateGameObject("Lamp", &parent->transform());
    child->transform().localRotation = Engine::Quaternion::Euler(30, 0, 0);
    Engine::GameObject* tilted = world.CreateGameObject("Tilted");
    tilted->transform().localRotation = Engine::Quaternion::Euler(-20, -45, 10);

    std::string lamp = Answer("get Turntable/Lamp");
    EXPECT_TRUE(DriverTest::IsValidJson(lamp)) << lamp;
    EXPECT_NE(lamp.find("\"rotation\":["), std::string::npos) << lamp;
    EXPECT_NE(lamp.find("\"forward\":["), std::string::npos) << lamp;
    // Pitched down 30 degrees, then turned to face +x.
    const char* ok = R"({"ok":true})";
    EXPECT_EQ(Answer("expect Turntable/Lamp rotation 30,90,0"), ok);
    // Pitching +z down by 30 degrees gives (0, -0.5, 0.866); the parent's turn of 90 then carries
    // z over to x, which gives (0.866, -0.5, 0).
    EXPECT_EQ(Answer("expect Turntable/Lamp forward 0.8660254,-0.5,0"), ok);
    EXPECT_EQ(Answer("expect Turntable forward 1,0,0"), ok);
    // Angles a whole turn apart are the same angle.
    EXPECT_EQ(Answer("expect Tilted rotation -20,-45,10"), ok);
    // These are the same three angles with 360 added to each: -20 becomes 340, -45 becomes 315 and
    // 10 becomes 370.
    EXPECT_EQ(Answer("expect Tilted rotation 340,315,370"), ok);
    std::string wrong = Answer("expect Tilted rotation 20,45,10");
    // The answer prints negative angles a turn higher, so -20 and -45 are shown as 340 and 315.
    EXPECT_NE(wrong.find("found 340,315,10"), std::string::npos) << wrong;
    EXPECT_EQ(Answer("expect Background rotation 0,0,0"), ok); // every object answers, UI ones too
}

TEST_F(DriverReads, PressTakesAPathToTheButton) {
    // The five commands share one game, so the first press changes what the later ones find. That
    // is why the label Logo/Play fails here although it works in a fresh game in the next test.
    auto lines = Drive(
        "press MenuCanvas/Logo/PlayButton\nexpect-state scene MainMenu\nexpect MathQuizMode active true\n"
        "press MenuCanvas/Logo/Nothing\npress-label Logo/Play\n");
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], R"({"ok":true,"name":"PlayButton"})");
    EXPECT_EQ(lines[2], R"({"ok":true})");
    EXPECT_EQ(
        lines[3],
        R"({"ok":false,"error":"press: no active button named or bound to 'MenuCanvas/Logo/Nothing'"})");
    // The menu is gone now, so its labelled button is not there to press.
    EXPECT_EQ(
        lines[4].rfind(R"({"ok":false,"error":"press-label: no active button labelled 'Logo/Play'")", 0), 0u)
        << lines[4];
}

// The last part is the label and the part before it a place in the hierarchy; the answer gives the
// object's name, which is not the label.
TEST_F(DriverReads, PressLabelUnderAPath) {
    EXPECT_EQ(Answer("press-label Logo/Play"), R"({"ok":true,"name":"PlayButton"})");
}

class DriverScripts : public DriverFixture {
protected:
    // Runs a script file and hands back its exit status. Both streams are replaced on each call,
    // so out and err hold the last run only.
    int Run(const std::string& path, std::string& out, std::string& err) {
        std::ostringstream o, e;
        int status = driver_->RunScript(path, o, e);
        out = o.str();
        err = e.str();
        return status;
    }
    std::string Write(const std::string& name, const std::string& text) {
        // Binary mode keeps the bytes as given. The stream is a temporary that closes at the end
        // of its statement, so the file is complete before its path is returned.
        std::string path = (dir_ / name).string();
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
};

TEST_F(DriverScripts, AFolderOrAMissingFileIsAnUnreadableScript) {
    std::string out, err;
    // Status 2 is also what a script with an unknown command gives, so the message has to tell the
    // cases apart.
    EXPECT_EQ(Run(dir_.string(), out, err), 2);
    EXPECT_NE(err.find("is a folder"), std::string::npos) << err;
    EXPECT_EQ(Run((dir_ / "missing.txt").string(), out, err), 2);
    EXPECT_NE(err.find("cannot read"), std::string::npos) << err;
}

TEST_F(DriverScripts, AByteOrderMarkAtTheStartIsSkipped) {
    std::string out, err;
    EXPECT_EQ(Run(Write("bom.txt", "\xEF\xBB\xBFstate\nexpect-state scene MainMenu\n"), out, err), 0) << err;
    EXPECT_EQ(out.rfind("{\"scene\":\"MainMenu\"", 0), 0u) << out;
    // Only at the very start: one later in the file is part of a word.
    EXPECT_EQ(Run(Write("bom2.txt", "state\n\xEF\xBB\xBFstate\n"), out, err), 2);
    EXPECT_NE(err.find(":2: unknown command"), std::string::npos) << err;
    // Commands that do not come from a script file get the same treatment. The literal is split
    // because the f of frames is a hex digit and would be read into the escape.
    EXPECT_EQ(Drive("\xEF\xBB\xBF"
                    "frames 0\n")
                  .front()
                  .rfind(R"({"ok":true,"frame":)", 0),
              0u);
}

// Builds the same picture on each call, four bytes to a pixel. The width is widened before the
// multiplication so that the size is not computed in int. The xorshift state must not start at
// zero, because it would then stay zero.
Engine::Sdl::Pixels Picture(int w, int h) {
    Engine::Sdl::Pixels p;
    p.width = w;
    p.height = h;
    p.rgba.resize(static_cast<size_t>(w) * h * 4);
    uint32_t x = 2463534242u; // noise, so it does not compress away
    for (uint8_t& c : p.rgba) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        c = static_cast<uint8_t>(x);
    }
    return p;
}

TEST(DriverScreenshot, AFullDeviceIsAnError) {
    std::string error;
    // On Linux /dev/full opens normally and fails each write as if no space were left, so the
    // error must come from checking the writes and not from opening the file.
    EXPECT_FALSE(Engine::Sdl::Screenshot::WritePng("/dev/full", Picture(64, 64), error));
    EXPECT_NE(error.find("/dev/full"), std::string::npos) << error;
}

// A disk that fills part way through: the file size limit stands in for it, in a child process.
TEST(DriverScreenshot, AWriteCutShortLeavesNoFileAndKeepsTheOldOne) {
    std::string dir = ::testing::TempDir() + "shot-" + std::to_string(getpid());
    std::filesystem::create_directories(dir);
    std::string fresh = dir + "/fresh.png", old = dir + "/old.png";
    std::string error;
    // The old file is written before any limit is set. It holds 64 pixels, so its size cannot be
    // mistaken for that of the 256 by 256 picture meant to replace it.
    ASSERT_TRUE(Engine::Sdl::Screenshot::WritePng(old, Picture(8, 8), error)) << error;
    auto oldSize = std::filesystem::file_size(old);
    // The limit is set in a child because a lowered hard limit cannot be raised again without
    // privileges and would hold for the tests that follow.
    pid_t pid = fork();
    if (pid == 0) {
        // By default SIGXFSZ kills the process at the limit; when it is ignored, the write fails
        // with an error that the code can report.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{16 * 1024, 16 * 1024};
        setrlimit(RLIMIT_FSIZE, &limit);
        std::string e1, e2;
        // 256 * 256 * 4 is 262144 bytes of noise, far more than the 16384 the limit allows even
        // after compression.
        bool a = Engine::Sdl::Screenshot::WritePng(fresh, Picture(256, 256), e1);
        bool b = Engine::Sdl::Screenshot::WritePng(old, Picture(256, 256), e2);
        // _exit leaves without running exit handlers or flushing buffers copied from the parent,
        // and keeps the child from going on with the other tests. Status 0 means that both writes
        // failed and both gave a message.
        _exit(!a && !b && !e1.empty() && !e2.empty() ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // The exit status means something only if the child ended by itself, so WIFEXITED is asked
    // first.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a cut-short write answered success";
    EXPECT_FALSE(std::filesystem::exists(fresh));
    EXPECT_FALSE(std::filesystem::exists(fresh + ".partial"));
    EXPECT_EQ(std::filesystem::file_size(old), oldSize);
    std::filesystem::remove_all(dir);
}

} // namespace
