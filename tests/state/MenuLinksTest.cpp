// The menu's links and the opener they go through: what is refused, what is recorded, what is launched.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "MenuFixture.h"
#include "content/MenuValues.h"
#include "platform/core/Debug.h"
#include "platform/os/UrlOpener.h"
#include "tests/support/ProcessReset.h"

using namespace Engine;

namespace {

// UrlOpener is called without an instance, so its mode, program and list of opened addresses
// outlive a test. Both ends of each test reset the process: the tests count on starting in
// recording mode with an empty list, and a mode or program set by one must not reach the next.
class UrlOpenerTest : public ::testing::Test {
protected:
    void SetUp() override { TestSupport::ResetProcess(); }
    void TearDown() override { TestSupport::ResetProcess(); }
};

TEST_F(UrlOpenerTest, OnlyWebAddressesAreOpened) {
    struct Case {
        std::string url;
        const char* why; // empty: opened
    };
    const Case cases[] = {
        {"https://littlequests.example/rate", ""},
        {"http://littlequests.example", ""},
        {"HTTPS://LittleQuests.example/Games?from=menu&lang=de#top", ""},
        {"https://littlequests.example/k%C3%A4se", ""},
        {"", "empty"},
        {"javascript:alert(1)", "only http and https"},
        {"file:///etc/passwd", "only http and https"},
        {"mailto:hello@littlequests.example", "only http and https"},
        {"ftp://littlequests.example/", "only http and https"},
        {"httpx://littlequests.example/", "only http and https"},
        {"//littlequests.example/", "only http and https"},
        {"-https://littlequests.example/", "starts with '-'"},
        {"--help", "starts with '-'"},
        {"https://", "names no host"},
        {"http:///etc/passwd", "names no host"},
        {"https://littlequests.example/a b", "space or a control character"},
        {"https://littlequests.example/\n--new-window", "space or a control character"},
        {std::string("https://littlequests.example/\0x", 31), "space or a control character"},
        {"https://littlequests.example/" + std::string(3000, 'a'), "longer than"},
    };
    for (const Case& c : cases) {
        // A capture for each case keeps the counts below to this address alone.
        ScopedLogCapture log;
        bool opened = UrlOpener::Open(c.url);
        // Asking for the reason must neither log nor record. A second refusal line would break the
        // count of one below, and a second record would break the total after the loop.
        std::string why = UrlOpener::Refusal(c.url);
        if (*c.why == '\0') {
            EXPECT_TRUE(opened) << c.url;
            EXPECT_EQ(why, "") << c.url;
            EXPECT_TRUE(log->Contains("Opening " + c.url)) << c.url;
        } else {
            EXPECT_FALSE(opened) << c.url;
            // Compared as a part of the reason, so the wording around it may change.
            EXPECT_NE(why.find(c.why), std::string::npos) << c.url << ": " << why;
            EXPECT_EQ(log->Count("refused to open"), 1u) << c.url;
            EXPECT_FALSE(log->Contains("Opening")) << c.url;
        }
    }
    // Just the first four cases are accepted, so a refused address that was recorded anyway would
    // show up here.
    EXPECT_EQ(UrlOpener::TakeOpened().size(), 4u);
}

TEST_F(UrlOpenerTest, RefusalLineShowsControlCharactersSpelledOut) {
    ScopedLogCapture log;
    // The hex escape ends at '[', which is no hex digit, so the string holds ESC followed by
    // "[2J", the sequence that clears a terminal. Logged raw, it would act on the terminal showing
    // the log.
    UrlOpener::Open("https://x.example/\x1b[2J");
    EXPECT_TRUE(log->Contains("https://x.example/\\x1b[2J"));
}

TEST_F(UrlOpenerTest, HeadlessRecordsInOrderAndNeverLaunches) {
    UrlOpener::SetProgram("/nonexistent/opener"); // a launch would fail loudly
    ScopedLogCapture log;
    EXPECT_TRUE(UrlOpener::Open("https://a.example/1"));
    EXPECT_TRUE(UrlOpener::Open("https://a.example/2"));
    // Opened leaves the list as it is while TakeOpened empties it, so the order of these three
    // checks matters.
    EXPECT_EQ(UrlOpener::Opened(), (std::vector<std::string>{"https://a.example/1", "https://a.example/2"}));
    EXPECT_EQ(UrlOpener::TakeOpened().size(), 2u);
    EXPECT_TRUE(UrlOpener::Opened().empty());
    EXPECT_FALSE(log->Contains("could not start"));
    EXPECT_TRUE(UrlOpener::Headless());
}

TEST_F(UrlOpenerTest, AutoRecordsWithoutADisplayAndLaunchesWithOne) {
    struct Saved {
        const char* name;
        // A copy, because the pointer from getenv may not survive the setenv and unsetenv calls
        // that follow.
        std::string value;
        // Tells a variable that was unset from one set to nothing, so each is put back as it was.
        bool had;
    };
    std::vector<Saved> saved;
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* v = std::getenv(name);
        saved.push_back({name, v ? v : "", v != nullptr});
        unsetenv(name);
    }
    UrlOpener::SetMode(UrlOpener::Mode::Auto);
    EXPECT_TRUE(UrlOpener::Headless());
    setenv("WAYLAND_DISPLAY", "wayland-0", 1);
    // The mode was set once, before the variable changed, so Auto has to look at the environment
    // when asked and not keep its first answer.
    EXPECT_FALSE(UrlOpener::Headless());
    // The environment belongs to the whole process. The checks above are EXPECT and not ASSERT, so
    // a failure there still reaches this loop.
    for (const Saved& s : saved) {
        if (s.had)
            setenv(s.name, s.value.c_str(), 1);
        else
            unsetenv(s.name);
    }
}

// The address reaches the opener as one argument, untouched, and no shell ever reads it.
TEST_F(UrlOpenerTest, LaunchHandsTheAddressOverAsOneArgumentWithoutAShell) {
    namespace fs = std::filesystem;
    // The process id keeps test runs going on at the same time out of each other's directory.
    fs::path dir = fs::temp_directory_path() / ("menu-opener-" + std::to_string(getpid()));
    fs::create_directories(dir);
    fs::path out = dir / "args.txt";
    fs::path opener = dir / "opener.sh";
    {
        // The inner block closes the file before it is launched: the text is flushed, and the
        // system may refuse to run a file still open for writing.
        std::ofstream script(opener);
        // The script writes its argument count and first argument to args.tmp, then renames it to
        // args.txt in the same directory. The wait below looks for args.txt, so it can't read a
        // half-written answer.
        script << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" << (dir / "args.tmp").string() << "'\nmv '"
               << (dir / "args.tmp").string() << "' '" << out.string() << "'\n";
    }
    fs::permissions(opener, fs::perms::owner_all);
    UrlOpener::SetMode(UrlOpener::Mode::Launch);
    UrlOpener::SetProgram(opener.string());

    // Full of characters a shell would act on: '&' and ';' would split the line, and "$(touch
    // ...)" would create the file "pwned". ${IFS} stands where a space would go, as an address
    // with a real space is refused before any launch.
    const std::string url =
        "https://x.example/?a=1&b=$(touch${IFS}" + (dir / "pwned").string() + ");c=`id`|d";
    ScopedLogCapture log;
    ASSERT_TRUE(UrlOpener::Open(url));
    EXPECT_TRUE(log->Contains("Opening " + url));
    EXPECT_TRUE(UrlOpener::Opened().empty()) << "launched, not recorded";
    // The opener runs on its own; wait for it to leave its answer.
    for (int i = 0; i < 500 && !fs::exists(out); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The wait gives up after 500 sleeps of 10 ms, about five seconds, so a launch that never
    // answers fails here and does not hang.
    ASSERT_TRUE(fs::exists(out));
    std::ifstream in(out);
    std::stringstream got;
    got << in.rdbuf();
    // The leading "1" is the argument count: an address split in two would give "2".
    EXPECT_EQ(got.str(), "1\n" + url + "\n");
    EXPECT_FALSE(fs::exists(dir / "pwned"));
    fs::remove_all(dir);
}

TEST_F(UrlOpenerTest, OpenerThatCannotStartIsLogged) {
    UrlOpener::SetMode(UrlOpener::Mode::Launch);
    UrlOpener::SetProgram("/nonexistent/opener");
    ScopedLogCapture log;
    // The address itself is acceptable, so false here means the launch failed, and Open knows it
    // before it returns.
    EXPECT_FALSE(UrlOpener::Open("https://littlequests.example/"));
    EXPECT_TRUE(log->Contains("could not start '/nonexistent/opener'"));
}

// ---- the menu's link buttons, as the scene binds them

class MenuLinksTest : public MenuFixture {
protected:
    // Shares from the home screen, which brings the links in one by one.
    void ShowLinks() {
        // Press needs its button on screen, so each group gets time to come in before the next
        // press: 30 frames are 0.3 s, 40 are 0.4 s. A failed ASSERT leaves this helper only; the
        // calling test runs on.
        ASSERT_TRUE(Press("SettingButton"));
        world.Frames(30, kDt);
        ASSERT_TRUE(Press("ShareButtonClick"));
        world.Frames(40, kDt);
    }
};

// Ties a button's name in the scene to the link it opens, which carries a settings key and a
// fallback address.
struct LinkCase {
    const char* button;
    Content::MenuValues::Link link;
};
// "YouTube" is left out because it has no page to compare with; the default-page test presses it
// separately.
const LinkCase kLinks[] = {{"RateUsButtonClick", Content::MenuValues::RateUs},
                           {"MoreGamesButtonClick", Content::MenuValues::MoreGames},
                           {"Fb", Content::MenuValues::SocialPage},
                           {"Twitter", Content::MenuValues::SocialNews},
                           {"Privacy", Content::MenuValues::PrivacyPage}};

TEST_F(MenuLinksTest, EachLinkOpensOurPageByDefault) {
    OpenMenu();
    ShowLinks();
    for (const LinkCase& c : kLinks) {
        ASSERT_TRUE(Press(c.button)) << c.button;
        // Taking the list empties it, so each comparison sees the address of this press alone.
        EXPECT_EQ(UrlOpener::TakeOpened(), std::vector<std::string>{c.link.fallback}) << c.button;
    }
    ASSERT_TRUE(Press("YouTube"));
    EXPECT_TRUE(UrlOpener::TakeOpened().empty()) << "no channel yet";
}

TEST_F(MenuLinksTest, SettingsPointTheLinksElsewhereAndAnEmptyOneIsRefused) {
    for (const LinkCase& c : kLinks)
        Settings::Set(c.link.key, std::string("https://other.example/") + c.button);
    // These two must follow the loop, which has just given both keys an address that would open.
    Settings::Set(Content::MenuValues::PrivacyPage.key, "");
    Settings::Set(Content::MenuValues::SocialNews.key, "javascript:alert(1)");
    OpenMenu();
    ShowLinks();
    for (const LinkCase& c : kLinks) {
        ScopedLogCapture log;
        ASSERT_TRUE(Press(c.button)) << c.button;
        std::vector<std::string> opened = UrlOpener::TakeOpened();
        // The press itself still succeeds for these two; the address is turned down later, in the
        // opener, which logs it.
        if (std::string(c.button) == "Privacy" || std::string(c.button) == "Twitter") {
            EXPECT_TRUE(opened.empty()) << c.button;
            EXPECT_TRUE(log->Contains("refused to open")) << c.button;
        } else {
            EXPECT_EQ(opened, std::vector<std::string>{std::string("https://other.example/") + c.button});
        }
    }
}

TEST_F(MenuLinksTest, MoreGamesClicksAndRateUsDoesNot) {
    OpenMenu();
    ShowLinks();
    // Drops the sounds started while the menu opened and the links came in, so the next call
    // returns those of one press.
    Played();
    Press("MoreGamesButtonClick");
    EXPECT_EQ(Played(), std::vector<std::string>{"PlayButtonClick:effect"});
    Press("RateUsButtonClick");
    EXPECT_TRUE(Played().empty());
}

TEST_F(MenuLinksTest, ClosingTheLinksBringsTheSettingsGroupBack) {
    OpenMenu();
    ShowLinks();
    EXPECT_FALSE(Shown("SettingButton"));
    // The group's own object is also the button that closes it. Its items go first, then the
    // group, and the settings group returns last, hence the 30 frames before looking.
    ASSERT_TRUE(Press("Socialmediabutton"));
    world.Frames(30, kDt);
    EXPECT_FALSE(Shown("Socialmediabutton"));
    EXPECT_TRUE(Shown("SettingButton"));
    EXPECT_TRUE(Shown("SettingsButtonClick")) << "its items stay as they were";
}

} // namespace
