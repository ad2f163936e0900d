// Random driver sessions over the command grammar: real object names from the running game mixed with
// odd values. Every command must answer with one line of valid JSON, in bounded time, without a crash.
// DRIVER_SESSIONS=N (seeds, default below), DRIVER_SESSION_SECONDS=S (run seeds for S seconds instead),
// DRIVER_FIRST_SEED=K pick what runs; scripts/fuzz-driver.sh runs it for as long as asked.
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <random>

#include "JsonCheck.h"
#include "app/DriverArgs.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "tests/support/DriverFixture.h"

#if defined(__SANITIZE_ADDRESS__) // the sanitizer's own report ends the process without a signal
#include <sanitizer/common_interface_defs.h>
// Marks that the sanitizer header was included, so that the test registers its death callback only
// where that function is declared.
#define DRIVER_HAS_SANITIZER_HEADER 1
#endif

namespace {

// The number of seeds when DRIVER_SESSIONS is not set; the time budget below can end the run
// sooner.
constexpr int kDefaultSessions = 250;
constexpr int kDefaultBudgetSeconds = 60; // seconds of seeds; a slow seed may run past it
// An upper bound, since a session ends early when the game asks to quit.
constexpr int kCommandsPerSession = 150;

// The session running now, as a replayable script, written out if the process dies.
std::string g_replay;

// Called from a signal handler and from the sanitizer's death callback as well as after a failed
// check. It therefore uses plain write to standard error and allocates nothing, as stdio and the
// heap may be in a broken state by then. An empty replay means that no session is under way.
void PrintReplay() {
    if (g_replay.empty()) return;
    const char* head =
        "\n==== the random driver session that failed; replay it with the command on its first line ====\n";
    // The results are named only to quiet the warning about an unused return value; there is
    // nothing left to do if the write fails.
    [[maybe_unused]] ssize_t a = write(2, head, std::strlen(head));
    [[maybe_unused]] ssize_t b = write(2, g_replay.data(), g_replay.size());
}

void OnFatalSignal(int sig) {
    PrintReplay();
    // The default action is put back before the signal is raised again, so the process still dies
    // by the same signal and its parent sees the crash. Without that, raise would lead back into
    // this handler.
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

// Makes command lines from the driver's own table, so a new command is picked up without a change
// here. Every random choice draws from the one seeded engine, but names come from the live game
// and wait lengths from the frame time it accepted. A seed therefore repeats its session only if
// the game behaves the same and Next and Answered are called in the same order.
class Generator {
public:
    explicit Generator(uint64_t seed) : rng_(seed) {}

    // One command line, as a person would type it (quoted where a word needs it).
    std::string Next(App::GameApp& app) {
        auto commands = App::Driver::Commands();
        const App::DriverCommand* c = &commands[Pick(commands.size())];
        // quit would end the session at once, so it is drawn again, as is screenshot; help is kept
        // about three times in ten.
        while (c->name == "quit" || c->name == "screenshot" || (c->name == "help" && Chance(0.7)))
            c = &commands[Pick(commands.size())];
        // Returned without quoting, so the line may be blank, start with # or hold an open quote.
        // RunSession has to allow for lines that get no answer because of this.
        if (Chance(0.02)) return OddWord(); // not a command at all
        std::vector<std::string> words{std::string(c->name)};
        std::istringstream usage{std::string(c->arguments)};
        for (std::string placeholder; usage >> placeholder;) {
            bool optional = placeholder.front() == '[';
            if (optional) {
                // Takes off the brackets, so [N] is filled in like N. An optional argument is left
                // out four times in ten.
                placeholder = placeholder.substr(1, placeholder.size() - 2);
                if (Chance(0.4)) continue;
            }
            words.push_back(Argument(placeholder, app));
        }
        if (Chance(0.02)) words.push_back("extra"); // a wrong argument count
        // The size check keeps the command's name in place; only an argument is dropped.
        if (Chance(0.02) && words.size() > 1) words.pop_back();
        std::string line;
        for (const std::string& w : words)
            line += (line.empty() ? "" : " ") + Quote(w);
        // Kept as the bare word, before quoting, so Answered can parse it without undoing the
        // quotes. It is only a proposal until the game has accepted it.
        if (c->name == "dt" && words.size() == 2) pendingDt_ = words[1];
        return line;
    }
    // What the game took: a dt that answered ok changes how long waits may be.
    void Answered(const std::string& line, bool ok) {
        if (ok && line.rfind("dt ", 0) == 0) {
            double v;
            if (App::ParseNumber(pendingDt_, v)) dt_ = v;
        }
        pendingDt_.clear();
    }

private:
    // The distribution includes both ends, hence n - 1. n must not be 0, because the subtraction
    // would wrap; Name checks for an empty object list first.
    size_t Pick(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng_); }
    bool Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng_) < p; }
    // Returns a reference into v. Callers that pass a temporary list must copy the result within
    // the same statement, as the returns in Argument do.
    template <typename T> const T& OneOf(const std::vector<T>& v) { return v[Pick(v.size())]; }

    // Words picked to upset a parser: numbers past 32 and 64 bits, forms such as 1,5 and 0x10,
    // broken UTF-8, and characters that need quoting. The last entry gives its length because a
    // plain literal would end at the NUL.
    std::string OddWord() {
        static const std::vector<std::string> odd = {"",
                                                     "-1",
                                                     "3000000000",
                                                     "4294967297",
                                                     "18446744073709551616",
                                                     "1e3",
                                                     "1e300",
                                                     "-1e300",
                                                     "nan",
                                                     "inf",
                                                     "-inf",
                                                     "0x10",
                                                     "+5",
                                                     " 5",
                                                     "1,5",
                                                     "5.",
                                                     ".5",
                                                     "1e-400",
                                                     "\xff\xfe",
                                                     "\xc3",
                                                     "caf\xc3\xa9",
                                                     "a\"b",
                                                     "back\\slash",
                                                     "/",
                                                     "//",
                                                     "a//b",
                                                     std::string(300, 'x'),
                                                     "#",
                                                     "\t",
                                                     std::string("nul\0in", 6)};
        return OneOf(odd);
    }

    std::string Name(App::GameApp& app) {
        // Asked for afresh each time, since earlier commands may have added or removed objects.
        std::vector<Engine::GameObject*> all = app.world().AllObjects(true);
        if (all.empty() || Chance(0.1)) return OddWord();
        Engine::GameObject* go = all[Pick(all.size())];
        if (Chance(0.3)) { // its path, or part of it
            std::string path = go->name;
            // Climbs towards the root and stops with a chance of one in five before each parent.
            // PlayButton under MenuCanvas/Logo can thus become Logo/PlayButton or the full path.
            for (Engine::Transform* t = go->transform().Parent(); t && !Chance(0.2); t = t->Parent())
                path = t->gameObject()->name + "/" + path;
            return path;
        }
        return go->name;
    }

    std::string Seconds() {
        if (Chance(0.15)) return OddWord();
        // Short waits at a tiny frame time, so a session stays quick.
        double most = dt_ < 0.01 ? 0.002 : 0.6;
        return App::JsonNumber(std::uniform_real_distribution<double>(0, most)(rng_));
    }

    // Turns a placeholder from the usage text into a value, mostly a plausible one with odd words
    // mixed in. A placeholder not listed here gets an odd word, so a new kind of argument is
    // exercised but will seldom be accepted until it has a branch of its own.
    std::string Argument(const std::string& p, App::GameApp& app) {
        if (p == "N") return Chance(0.15) ? OddWord() : std::to_string(Pick(6));
        if (p == "S") {
            if (Chance(0.5)) return Seconds();
            static const std::vector<std::string> dts = {
                "0.016666666666666666", "0.1", "1", "0.001", "0", "2", "1e-300", "0.000001"};
            return OneOf(
                dts); // as a dt these are its interesting values, as a wait they are short or refused
        }
        if (p == "NAME") return Name(app);
        if (p == "TEXT") {
            static const std::vector<std::string> texts = {
                "Play", "Back",     "1", "2", "Sam", "", "Level 1", "\xff name", "a \"quoted\" one",
                "1/2",  "Logo/Play"};
            return Chance(0.3) ? Name(app) : OneOf(texts);
        }
        if (p == "K") {
            static const std::vector<std::string> keys = {"E",    "Space",  "Escape", "Up", "Down",
                                                          "Left", "Right",  "W",      "A",  "S",
                                                          "D",    "Return", "Nope",   ""};
            return OneOf(keys);
        }
        if (p == "X" || p == "Y")
            return Chance(0.15) ? OddWord() : std::to_string(Pick(p == "X" ? 1300 : 740));
        // The cast comes before the subtraction because size_t has no negative values; the result
        // runs from -200 to 199.
        if (p == "DX" || p == "DY") return Chance(0.15) ? OddWord() : std::to_string(int(Pick(400)) - 200);
        if (p == "FIELD") {
            static const std::vector<std::string> fields = {
                "active",   "text",          "interactable", "fill", "rect",     "scale",
                "position", "rotation",      "forward",      "name", "scene",    "timeScale",
                "gameMode", "selectedLevel", "frame",        "time", "realtime", "nope"};
            return OneOf(fields);
        }
        if (p == "VALUE") {
            static const std::vector<std::string> values = {
                "true", "false",    "0",     "1",     "3",      "10",        "-4",
                "abc",  "MainMenu", "0,0,0", "1,1,1", "absent", "2147483648"};
            return Chance(0.2) ? OddWord() : OneOf(values);
        }
        if (p == "KEY") {
            static const std::vector<std::string> keys = {
                "UnlockLevel_1", "UnlockLevel_2", "UnlockLevel_3", "PlayerName", "Sound", "Music", "x"};
            return Chance(0.1) ? OddWord() : OneOf(keys);
        }
        if (p == "NET") return OneOf(std::vector<std::string>{"A", "B", "a", "C", ""});
        if (p == "BOOL") return OneOf(std::vector<std::string>{"true", "false", "yes", ""});
        // /dev/null is not a folder, so no file can be made below it, whichever command takes the
        // path.
        if (p == "FILE") return "/dev/null/none.png";
        return OddWord();
    }

    // An empty word must be quoted or it would vanish from the line, and # is quoted so that it is
    // not taken as the start of a comment. Inside the quotes, a quote or backslash gets a
    // backslash before it: a"b becomes "a\"b".
    static std::string Quote(const std::string& w) {
        bool plain = !w.empty() && w.find_first_of(" \t\r\"\\#") == std::string::npos;
        if (plain) return w;
        std::string q = "\"";
        for (char ch : w) {
            if (ch == '"' || ch == '\\') q += '\\';
            q += ch;
        }
        return q + "\"";
    }

    std::mt19937_64 rng_;
    // The generator's own idea of the frame time, used only to choose wait lengths. It starts at
    // 1/60 s and changes when Answered sees an accepted dt.
    double dt_ = 1.0 / 60;
    std::string pendingDt_;
};

class DriverSessions : public DriverFixture {
protected:
    // Runs one session; false (with the replay printed) at the first answer that breaks the rules.
    bool RunSession(uint64_t seed, int commands) {
        Generator gen(seed);
        // The first line starts with #, which the driver skips, so the saved text can be fed back
        // as it is. The 7 in it seeds the game, while the session seed only drove the generator.
        g_replay =
            "# game --headless --drive --seed 7 --set ads.a.ready=false --set ads.b.ready=false --data-dir "
            "EMPTY-FOLDER < THIS-FILE   (session seed " +
            std::to_string(seed) + ")\n";
        for (int i = 0; i < commands; ++i) {
            std::string line = gen.Next(*app_);
            // A line break would split the line into two commands, and a NUL does not survive in a
            // script kept as text. Such lines are dropped before they reach the replay.
            if (line.find('\n') != std::string::npos || line.find('\0') != std::string::npos) continue;
            // Added before the command runs, so a crash inside it still leaves it as the last line
            // of the replay.
            g_replay += line + "\n";
            const uint64_t before = app_->world().time().frameCount;
            std::vector<std::string> answers = Drive(line + "\n");
            const uint64_t ran = app_->world().time().frameCount - before;
            // Nothing but spaces, or # as the first character after them: such a line must get no
            // answer at all. The npos test comes first so that the index is valid.
            bool blank = line.find_first_not_of(" \t\r") == std::string::npos ||
                         line[line.find_first_not_of(" \t\r")] == '#';
            std::string problem;
            // This check comes first because the branches after it read answers[0], which exists
            // only when the count is right.
            if (blank ? !answers.empty() : answers.size() != 1)
                problem = std::to_string(answers.size()) + " answer lines";
            else if (!blank && !DriverTest::IsValidJson(answers[0]))
                problem = "an answer that is not valid JSON: " + answers[0];
            else if (!blank && answers[0].rfind("{\"ok\":", 0) != 0)
                problem = "an answer without ok: " + answers[0];
            else if (ran > static_cast<uint64_t>(App::DriverLimits::kMaxFrames) + 2)
                problem = std::to_string(ran) + " frames for one command";
            if (!problem.empty()) {
                ADD_FAILURE() << "seed " << seed << ", command " << i + 1 << " '" << line << "': " << problem;
                PrintReplay();
                return false;
            }
            ++commandsRun_;
            // Runs after the checks, so the generator learns from well-formed answers only.
            gen.Answered(line, !blank && answers[0].rfind("{\"ok\":true", 0) == 0);
            // The game can ask to quit through what a command sets off. That ends the session
            // early but still counts as a pass.
            if (app_->world().QuitRequested()) break;
        }
        // Cleared so that a crash between sessions is not blamed on one that passed.
        g_replay.clear();
        return true;
    }

    // A fresh game per seed, so a session replays in a fresh binary.
    void Fresh() {
        // The test framework has already called SetUp once and will call TearDown at the end, so
        // this order keeps the two in pairs.
        TearDown();
        SetUp();
    }

    // Summed over all seeds. Lines dropped before running are not counted.
    long long commandsRun_ = 0;
};

// An unset or empty variable gives the fallback. Text that does not start with a number reads as
// 0, which for DRIVER_SESSION_SECONDS is the same as not setting it.
uint64_t EnvNumber(const char* name, uint64_t fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::strtoull(v, nullptr, 10) : fallback;
}

TEST_F(DriverSessions, EveryRandomCommandAnswersOneValidJsonLine) {
    // Installed for this test only and put back to the default at its end, so crashes in other
    // tests do not go through the replay handler.
    std::signal(SIGSEGV, OnFatalSignal);
    std::signal(SIGABRT, OnFatalSignal);
    std::signal(SIGFPE, OnFatalSignal);
#ifdef DRIVER_HAS_SANITIZER_HEADER
    __sanitizer_set_death_callback(PrintReplay);
#endif
    const uint64_t first = EnvNumber("DRIVER_FIRST_SEED", 1);
    const uint64_t seconds = EnvNumber("DRIVER_SESSION_SECONDS", 0);
    const uint64_t sessions = EnvNumber("DRIVER_SESSIONS", kDefaultSessions);
    const auto start = std::chrono::steady_clock::now();
    uint64_t seed = first;
    for (;; ++seed) {
        // Without a time asked for, the seeds also stop at a budget well inside the test's timeout,
        // so a slow build (the sanitizers on a small machine) runs fewer seeds rather than failing.
        const auto budget = std::chrono::seconds(seconds ? seconds : kDefaultBudgetSeconds);
        // Looked at only between seeds, so a session that has begun runs to its end. Starting at 1
        // with 250 sessions, the loop stops at seed 251 without running it. With a time asked for,
        // the number of seeds is not limited.
        if (std::chrono::steady_clock::now() - start > budget || (!seconds && seed >= first + sessions))
            break;
        // The first seed uses the game that the framework's SetUp has just made.
        if (seed != first) Fresh();
        if (!RunSession(seed, kCommandsPerSession)) break;
    }
    // After a failure the loop leaves before the seed is advanced, so the failed seed is not in
    // the count: starting at 1 and failing at 5 prints 4 seeds.
    std::printf("random driver sessions: %llu seeds from %llu, %lld commands\n",
                static_cast<unsigned long long>(seed - first), static_cast<unsigned long long>(first),
                commandsRun_);
    std::signal(SIGSEGV, SIG_DFL);
    std::signal(SIGABRT, SIG_DFL);
    std::signal(SIGFPE, SIG_DFL);
}

} // namespace
