#pragma once
// The running game: its world, its store and the services main() picked (headless or a window).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Debug.h"
#include "platform/core/World.h"
#include "platform/store/Store.h"

namespace App {

// The debug log kept in the data folder (bytes; the previous part is kept beside it as game.log.1).
inline constexpr size_t kDataLogBytes = 1 << 20;
inline constexpr const char* kDataLogName = "game.log";

struct Options {
    bool headless = false;
    std::string dataDir;          // empty: the player's data folder
    std::optional<uint64_t> seed; // empty: from the clock
    std::string logFile;
    std::vector<std::string> settings; // KEY=VALUE, over the data folder's settings.ini
    std::string scene;                 // the first scene by name; empty: the first in the list
};

// Where a player's progress lives when no --data-dir is given: $XDG_DATA_HOME/little-quests, else
// ~/.local/share/little-quests, else a folder beside the working directory.
std::string DefaultDataDir();

// Every setting the game reads, so a misspelt key in settings.ini or --set gets a warning.
std::vector<std::string> KnownSettings();

class GameApp {
public:
    explicit GameApp(Options options);
    ~GameApp();

    // Opens the store, registers the scenes and loads the first one (awake after one frame). False,
    // with the main menu loaded and one log line, when Options::scene names no scene.
    // sessionOnly plays on an empty in-memory store and never opens the one in the data folder.
    bool Boot(bool sessionOnly = false);
    Engine::World& world() { return *world_; }
    Engine::Store& store() { return store_; }
    const Options& options() const { return options_; }
    uint64_t seed() const { return seed_; }
    double frameTime = 1.0 / 60; // seconds per frame when the driver steps the clock
    // Keep the adverts shown and the sounds started for a driver to read (off: nobody reads them).
    void SetRecording(bool on);

private:
    Options options_;
    uint64_t seed_ = 0;
    Engine::Store store_;
    std::unique_ptr<Engine::World> world_;
    std::shared_ptr<Engine::FileSink> fileLog_;
    std::shared_ptr<Engine::BoundedFileSink> dataLog_; // game.log in the data folder
    bool recording_ = false;
    bool booted_ = false;

    void ApplyRecording();
};

} // namespace App
