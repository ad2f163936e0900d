/*
 * Runs the game to its end as a child process and collects its exit code, output and error text.
 * Script and Run both end in RunGameBinary, which uses files in the work folder for the standard
 * streams. A GameRunner owns one temporary folder, so scripts run on the same object share its
 * data folder until the destructor removes it.
 */
#include "tests/support/GameRunner.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>

namespace {

// Reads to end of file; a handle that failed to open gives an empty string.
std::string ReadAll(int fd) {
    std::string out;
    char buf[4096];
    ssize_t n;
    while ((n = read(fd, buf, sizeof buf)) > 0)
        out.append(buf, static_cast<size_t>(n));
    return out;
}

} // namespace

GameRunner::GameRunner() {
    std::random_device rd;
    dir_ = (std::filesystem::temp_directory_path() /
            ("game-system-" + std::to_string(rd()) + std::to_string(getpid())))
               .string();
    dataDir_ = dir_ + "/data";
    std::filesystem::create_directories(dir_);
}

GameRunner::~GameRunner() {
    std::error_code ec;
    // The error code overload keeps a failed clean-up from throwing out of the destructor.
    std::filesystem::remove_all(dir_, ec);
}

GameRun GameRunner::Script(const std::string& script, const std::vector<std::string>& extraArgs) {
    std::string path = dir_ + "/script.txt";
    // The temporary stream closes at the end of this statement, so the script is written out
    // before the game starts.
    std::ofstream(path) << script;
    // Adverts stay out of the way unless a test asks for them (the advert scripts set readiness).
    std::vector<std::string> args = {
        "--headless", "--script", path,    "--data-dir",        dataDir_, "--seed",
        "7",          "--quiet",  "--set", "ads.a.ready=false", "--set",  "ads.b.ready=false"};
    args.insert(args.end(), extraArgs.begin(), extraArgs.end());
    return Run(args);
}

GameRun GameRunner::Run(const std::vector<std::string>& args, const std::string& input) {
    return RunGameBinary(dir_, args, input);
}

GameRun RunGameBinary(const std::string& workDir, const std::vector<std::string>& args,
                      const std::string& input, const std::map<std::string, std::string>& env) {
    std::string inPath = workDir + "/stdin.txt", outPath = workDir + "/stdout.txt",
                errPath = workDir + "/stderr.txt";
    std::ofstream(inPath) << input;
    pid_t pid = fork();
    if (pid == 0) {
        // Done after the fork, so the test's own environment stays as it was.
        for (auto& [k, v] : env)
            v.empty() ? unsetenv(k.c_str()) : setenv(k.c_str(), v.c_str(), 1);
        int in = open(inPath.c_str(), O_RDONLY);
        int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        std::vector<char*> argv;
        std::string binary = GAME_BINARY;
        argv.push_back(binary.data());
        std::vector<std::string> copy = args;
        for (auto& a : copy)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(binary.c_str(), argv.data());
        _exit(127);
    }
    int status = 0;
    // Waiting before reading works because the output goes to files; a full pipe would block the
    // game here.
    waitpid(pid, &status, 0);
    GameRun run;
    // A game ended by signal 11 gives 139.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    int outFd = open(outPath.c_str(), O_RDONLY), errFd = open(errPath.c_str(), O_RDONLY);
    run.out = ReadAll(outFd);
    run.err = ReadAll(errFd);
    close(outFd);
    close(errFd);
    return run;
}
