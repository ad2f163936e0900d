#pragma once
// Runs the real game binary on a script of its own, with a fresh data folder, and keeps what it said.
#include <map>
#include <string>
#include <vector>

struct GameRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Runs the game binary with exactly `args`, `input` on standard input and the environment changes in
// `env` (an empty value unsets); standard input, output and error go through files in `workDir`.
GameRun RunGameBinary(const std::string& workDir, const std::vector<std::string>& args,
                      const std::string& input = "", const std::map<std::string, std::string>& env = {});

class GameRunner {
public:
    GameRunner();
    ~GameRunner();
    GameRunner(const GameRunner&) = delete;
    GameRunner& operator=(const GameRunner&) = delete;

    // Writes `script` to a file and runs `game --headless --script FILE --data-dir DIR --seed 7 --quiet`,
    // with
    // both advert networks not ready (extra arguments come after, so a test can make them ready).
    GameRun Script(const std::string& script, const std::vector<std::string>& extraArgs = {});
    // Runs the game with exactly these arguments and `input` on standard input.
    GameRun Run(const std::vector<std::string>& args, const std::string& input = "");
    const std::string& dataDir() const { return dataDir_; }
    const std::string& dir() const { return dir_; }

private:
    std::string dir_;
    std::string dataDir_;
};
