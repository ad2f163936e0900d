#pragma once
// The game with --drive, one command in and its one-line answer out, as a QA tool talks to it.
#include <sys/types.h>

#include <string>
#include <vector>

class DrivenGame {
public:
    // Starts `game --headless --drive --data-dir DIR --seed 7 --quiet` and the extra arguments.
    explicit DrivenGame(const std::string& dataDir, const std::vector<std::string>& extraArgs = {});
    ~DrivenGame();
    DrivenGame(const DrivenGame&) = delete;
    DrivenGame& operator=(const DrivenGame&) = delete;

    // The answer line, or "" when the game does not answer within 30 s.
    std::string Send(const std::string& command);
    bool Ok(const std::string& command) { return Send(command).rfind("{\"ok\":true", 0) == 0; }
    // Quits the game and returns its exit status.
    int Finish();

private:
    pid_t pid_ = -1;
    int to_ = -1;
    int from_ = -1;
    int exit_ = -1;
    std::string buffer_;
};
