// The game binary: command line, then the window (or, headless, the automation driver or a plain run).
#include <CLI/CLI.hpp>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <memory>

#include "app/Autoplay.h"
#include "app/AutoplayShape.h"
#include "app/AutoplayStory.h"
#include "app/Driver.h"
#include "app/GameApp.h"
#include "app/Icons.h"
#include "app/WebPage.h"
#include "app/WindowRunner.h"
#include "platform/backend/sdl/GlRenderer.h"
#include "platform/core/Debug.h"
#include "platform/render/Renderer.h"

namespace {

// "WxH" in window points, read exactly (digits only, no wrap-around); each side 320..16384 wide and
// 180..16384 high (SDL's own limit is far above any screen).
bool ParseWindowSize(const std::string& text, int& width, int& height) {
    // Splits at the first x of either case: "1280x720" gives "1280" and "720". A second x, as in
    // "1280x720x2", stays in the height part and fails its digit check.
    size_t x = text.find_first_of("xX");
    if (x == std::string::npos) return false;
    auto side = [](std::string_view digits, int& out) {
        // Nine digits at most, so the largest value, 999999999, still fits an int. The digit check
        // also turns away signs and spaces, and the empty check catches "x720" and "1280x".
        if (digits.empty() || digits.size() > 9 ||
            digits.find_first_not_of("0123456789") != std::string_view::npos)
            return false;
        auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), out);
        return ec == std::errc() && p == digits.data() + digits.size();
    };
    // Parsed into locals first, so the caller's width and height stay untouched whenever this
    // returns false.
    int w = 0, h = 0;
    if (!side(std::string_view(text).substr(0, x), w) || !side(std::string_view(text).substr(x + 1), h))
        return false;
    // RestoreGeometry accepts a remembered size within these same bounds; change both together, or
    // a size allowed here may be ignored when the next run restores it.
    if (w < 320 || h < 180 || w > 16384 || h > 16384) return false;
    width = w;
    height = h;
    return true;
}

// Back from a demo's level-complete screen to the main menu, as its Menu button does once drawn in full.
bool BackToMenu(App::Driver& driver) {
    for (int frame = 0; frame < 600; ++frame) {
        if (driver.Execute({"expect", "MainMenuBtn", "fill", "1"}).ok &&
            driver.Execute({"press", "MainMenuBtn"}).ok)
            return true;
        driver.Execute({"ad-close"}); // an advert card over the screen, closed as a player would
        driver.RunFrames(1);
    }
    std::cout << "Could not go back to the main menu\n";
    return false;
}

// The start without a display: each mode's demo in turn, level 1 of each, back to the menu between.
int PlayDemos(App::Driver& driver, App::GameApp& game, const App::AutoplayOptions& play) {
    int status = App::Autoplay(driver, game, std::cout).PlayMath(play);
    if (status == 0 && BackToMenu(driver))
        status = App::AutoplayShape(driver, game, std::cout).PlayShape(play);
    if (status == 0 && BackToMenu(driver))
        status = App::AutoplayStory(driver, game, std::cout).PlayStory(play, false);
    return status;
}

} // namespace

int main(int argc, char** argv) {
    const auto started = std::chrono::steady_clock::now();
    CLI::App cli{"Little Quests: a math quiz, a shape runner and a story house, ten levels each.", "game"};
    App::Options options;
    std::string script;
    bool drive = false;
    bool quiet = false;
    std::string seedText;
    int benchFrames = 0;
    std::string windowSize = "1280x720";
    cli.footer("\nDriver commands (--script FILE, --drive; `help` answers the same):\n" +
               App::Driver::CommandList());
    cli.set_version_flag("--version", std::string("game ") + GAME_VERSION);
    cli.add_flag("--headless", options.headless,
                 "No window and no sound device; the clock moves only on commands");
    auto* dataDirOption =
        cli.add_option("--data-dir", options.dataDir, "Folder of the saved progress and settings")
            ->default_str(App::DefaultDataDir());
    auto* seedOption = cli.add_option(
        "--seed", seedText, "Seed of the shared random generator, 0 to 2^64-1 (default: the clock)");
    auto* scriptOption = cli.add_option("--script", script, "Run driver commands from FILE, then exit");
    auto* driveOption =
        cli.add_flag("--drive", drive, "Read driver commands from standard input, answer in JSON");
    scriptOption->excludes(driveOption);
    cli.add_option("--log-file", options.logFile, "Also append the debug log to FILE");
    bool verbose = false;
    auto* quietOption = cli.add_flag("--quiet", quiet, "Keep the debug log off standard error");
    cli.add_flag("--verbose", verbose,
                 "Show every debug line on standard error (by default only warnings and errors)")
        ->excludes(quietOption);
    cli.add_option("--set", options.settings, "Override a setting, KEY=VALUE (repeatable; see README)");
    auto* benchOption =
        cli.add_option(
               "--bench-frames", benchFrames,
               "Draw N frames of the main menu (or the --scene) in the window as fast as they go, print "
               "the frame times, the time to the first frame and the peak memory, then exit")
            ->check(CLI::PositiveNumber);
    benchOption->excludes(scriptOption)->excludes(driveOption);
    std::string iconDir;
    cli.add_option("--write-icons", iconDir,
                   "Write the game's icon as DIR/48.png, 128.png, 256.png, then exit");
    cli.add_option("--scene", options.scene,
                   "Start in the scene NAME instead of the main menu (FirstPersonDemo: the first-person "
                   "demo rooms; StoryHouse: the story house)");
    auto* windowSizeOption =
        cli.add_option("--window-size", windowSize, "Window size WxH in points (default 1280x720)");
    std::string autoplay;
    int autoplayLevel = 1;
    auto* autoplayOption =
        cli.add_option("--autoplay", autoplay,
                       "Play MODE by itself from the main menu to the level-complete screen "
                       "('math', 'shape' or 'story'; story without --level plays all ten levels in "
                       "turn); exit 0 when the level is complete, 1 if stuck");
    autoplayOption->excludes(scriptOption)->excludes(driveOption)->excludes(benchOption);
    auto* levelOption =
        cli.add_option("--level", autoplayLevel, "The level --autoplay plays, 1 to 10 (default 1)")
            ->check(CLI::Range(1, 10))
            ->needs(autoplayOption);

    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return cli.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return cli.exit(e);
    } catch (const CLI::ParseError& e) {
        std::cerr << "game: " << e.what() << "\nRun 'game --help' for the options.\n";
        return 2;
    }
    if (!iconDir.empty()) return App::WriteIcons(iconDir, std::cerr);
    if (*seedOption) {
        // Exactly a decimal integer in 0..2^64-1: no sign, no fraction, no wrap-around.
        uint64_t seed = 0;
        auto [p, ec] = std::from_chars(seedText.data(), seedText.data() + seedText.size(), seed);
        if (seedText.empty() || seedText.find_first_not_of("0123456789") != std::string::npos ||
            ec != std::errc() || p != seedText.data() + seedText.size()) {
            std::cerr << "game: --seed expects an integer from 0 to 18446744073709551615, found '" << seedText
                      << "'\nRun 'game --help' for the options.\n";
            return 2;
        }
        options.seed = seed;
    }
    if (options.dataDir.empty() && dataDirOption->count() > 0) {
        std::cerr
            << "game: --data-dir needs a folder, found an empty name\nRun 'game --help' for the options.\n";
        return 2;
    }
    for (const std::string& s : options.settings) {
        size_t eq = s.find('=');
        if (eq == std::string::npos || eq == 0) {
            std::cerr << "game: --set expects KEY=VALUE, found '" << s
                      << "'\nRun 'game --help' for the options.\n";
            return 2;
        }
    }
    App::WindowSettings window;
    if (!ParseWindowSize(windowSize, window.width, window.height)) {
        std::cerr << "game: --window-size expects WxH, at least 320x180, found '" << windowSize
                  << "'\nRun 'game --help' for the options.\n";
        return 2;
    }
    if (benchFrames > 0 && options.headless) {
        std::cerr << "game: --bench-frames draws in a window; it cannot be combined with --headless\n";
        return 2;
    }
    if (!autoplay.empty() && autoplay != "math" && autoplay != "shape" && autoplay != "story") {
        std::cerr << "game: --autoplay can play 'math', 'shape' or 'story', found '" << autoplay
                  << "'\nRun 'game --help' for the options.\n";
        return 2;
    }

    // Warnings and errors only, unless asked for everything; the whole log is in the data folder's
    // game.log. Driven runs answer on stdout; the log still goes to stderr unless asked to keep quiet.
    auto stderrLog =
        std::make_shared<Engine::StderrSink>(verbose ? Engine::LogLevel::Info : Engine::LogLevel::Warning);
    if (!quiet) Engine::Debug::AddSink(stderrLog);

    App::GameApp game(options);
    const bool driven = !script.empty() || drive || !autoplay.empty();
    // Before Boot, so `log` also shows what opening the store said. A plain session has no one to read
    // the log, sounds or adverts the driver would keep, so it keeps none.
    App::Driver driver(game, driven);

    std::unique_ptr<App::WindowRunner> runner;
    bool fellBack = false;
    if (!options.headless) {
        runner = std::make_unique<App::WindowRunner>(game, started);
        window.driven = driven;
        std::string why;
        if (!runner->Open(window, why)) {
            runner.reset();
            if (benchFrames > 0) {
                std::cerr << "game: --bench-frames needs a window, and none could be opened: " << why << "\n";
                return 1;
            }
            if (driven) {
                std::cerr << "game: no window could be opened (" << why << "); the commands run headless\n";
            } else {
                std::printf("No display could be opened (%s): running the demos (--autoplay math, shape and "
                            "story --headless) instead.\n",
                            why.c_str());
                fellBack = true;
                driver.Record();
            }
        }
    }
    if (!runner) {
        // Screenshots of a run without a window are drawn offscreen, set up when the first is asked for.
        Engine::Renderer::SetFactory([](std::string& error) -> std::unique_ptr<Engine::Renderer> {
            return Engine::Sdl::GlRenderer::CreateOffscreen(error);
        });
    }
    // A demo without --data-dir leaves the player's saved progress alone, the file included.
    if (!game.Boot((!autoplay.empty() || fellBack) && options.dataDir.empty())) {
        std::cerr << "game: --scene '" << options.scene << "' is not a scene of the game\n";
        return 2;
    }
    if (runner && benchFrames == 0) runner->RestoreGeometry(windowSizeOption->count() > 0);

    int status = 0;
    if (!script.empty()) {
        status = driver.RunScript(script, std::cout, std::cerr);
    } else if (drive) {
        status = driver.RunDrive(std::cin, std::cout);
    } else if (runner && benchFrames > 0) {
        status = runner->RunBench(benchFrames, std::cout);
    } else if (!autoplay.empty() || fellBack) {
        App::AutoplayOptions play;
        play.level = autoplayLevel;
        play.realTime = runner != nullptr;      // in a window someone watches; headless as fast as it goes
        play.sandbox = options.dataDir.empty(); // a demo never touches the player's own progress
        if (fellBack)
            status = PlayDemos(driver, game, play);
        else if (autoplay == "shape")
            status = App::AutoplayShape(driver, game, std::cout).PlayShape(play);
        else if (autoplay == "story")
            status = App::AutoplayStory(driver, game, std::cout).PlayStory(play, levelOption->count() == 0);
        else
            status = App::Autoplay(driver, game, std::cout).PlayMath(play);
    } else if (runner) {
        App::WebPage::AttachDriver(&driver);
        const std::string dataDir = options.dataDir.empty() ? App::DefaultDataDir() : options.dataDir;
        runner->SetAfterStep([dataDir] { App::WebPage::SyncStoreIfChanged(dataDir); });
        status = runner->Run();
    } else {
        std::printf("Headless: running the core on scene '%s' for one second.\n",
                    game.world().ActiveSceneName().c_str());
        driver.RunFrames(60);
        std::printf("Ran %llu frames; %zu objects are loaded.\n",
                    static_cast<unsigned long long>(game.world().time().frameCount),
                    game.world().ObjectCount());
    }
    runner.reset();
    Engine::Renderer::ReleaseOwned(); // before static teardown, while its window system still stands
    return status;
}
