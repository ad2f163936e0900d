#pragma once
// The real game binary in --drive mode on pipes: commands go in one line at a time, answers come
// back one JSON line each, and the process can be killed at any moment.
#include <sys/types.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

class KillableGame {
public:
    // Starts `game --headless --drive --quiet` plus args; env entries are set (value) or removed
    // (nullopt) in the child only.
    explicit KillableGame(const std::vector<std::string>& args,
                          const std::map<std::string, std::optional<std::string>>& env = {});
    ~KillableGame(); // kills the game if it still runs
    KillableGame(const KillableGame&) = delete;
    KillableGame& operator=(const KillableGame&) = delete;

    bool Send(const std::string& line); // false once the game stopped reading
    // The next answer line, or nullopt when the game closed its output or timeoutMs passed.
    std::optional<std::string> Answer(int timeoutMs = 10000);
    std::optional<std::string> Ask(const std::string& line, int timeoutMs = 10000);
    void Kill(); // SIGKILL, then reaps it
    int Wait();  // exit status (128 + signal when killed), reaping it
    pid_t pid() const { return pid_; }

private:
    pid_t pid_ = -1;
    int in_ = -1;  // the game's standard input
    int out_ = -1; // the game's standard output
    std::string buffered_;
    std::optional<int> status_;
};
