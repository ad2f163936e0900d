// The game binary: command line, then either the automation driver or a plain run.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <iostream>
#include <memory>

#include "app/Driver.h"
#include "app/GameApp.h"
#include "platform/Debug.h"

int main(int argc, char** argv) {
    CLI::App cli{"Little Quests: a math quiz, a shape runner and a story house, ten levels each.", "game"};
    App::Options options;
    std::string script;
    bool drive = false;
    bool quiet = false;
    uint64_t seed = 0;
    cli.set_version_flag("--version", std::string("game ") + GAME_VERSION);
    cli.add_flag("--headless", options.headless, "No window and no sound device; the clock moves only on commands");
    cli.add_option("--data-dir", options.dataDir, "Folder of the saved progress and settings")
        ->default_str(App::DefaultDataDir());
    auto* seedOption = cli.add_option("--seed", seed, "Seed of the shared random generator (default: the clock)");
    auto* scriptOption = cli.add_option("--script", script, "Run driver commands from FILE, then exit");
    auto* driveOption = cli.add_flag("--drive", drive, "Read driver commands from standard input, answer in JSON");
    scriptOption->excludes(driveOption);
    cli.add_option("--log-file", options.logFile, "Also append the debug log to FILE");
    cli.add_flag("--quiet", quiet, "Keep the debug log off standard error");
    cli.add_option("--set", options.settings, "Override a setting, KEY=VALUE (repeatable; see README)");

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
    if (*seedOption) options.seed = seed;

    auto stderrLog = std::make_shared<Engine::StderrSink>();
    // Driven runs answer on stdout; the log still goes to stderr unless asked to keep quiet.
    if (!quiet) Engine::Debug::AddSink(stderrLog);

    App::GameApp game(options);
    App::Driver driver(game); // before Boot, so `log` also shows what opening the store said
    game.Boot();

    if (!script.empty()) return driver.RunScript(script, std::cout, std::cerr);
    if (drive) return driver.RunDrive(std::cin, std::cout);

    // FIXME: the window backend replaces this; until then a plain start runs the headless core.
    std::printf("No window in this build yet: running the headless core on scene '%s' for one second.\n",
                game.world().ActiveSceneName().c_str());
    driver.RunFrames(60);
    std::printf("Ran %llu frames; %zu objects are loaded.\n",
                static_cast<unsigned long long>(game.world().time().frameCount), game.world().ObjectCount());
    return 0;
}
