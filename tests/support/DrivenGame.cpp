/*
 * Starts the game as a child process with its standard input and output on two pipes. Send writes
 * a command and takes one line from what comes back, keeping the surplus in a buffer for the next
 * call. Finish asks the game to quit and reaps it, and the destructor relies on that too.
 */
#include "tests/support/DrivenGame.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

DrivenGame::DrivenGame(const std::string& dataDir, const std::vector<std::string>& extraArgs) {
    signal(SIGPIPE, SIG_IGN); // a game that died shows as a failed answer, not a dead test
    int in[2], out[2];
    // Without pipes the handles stay -1, so Send gives an empty answer and Finish gives -1.
    if (pipe(in) != 0 || pipe(out) != 0) return;
    std::vector<std::string> args = {GAME_BINARY, "--headless", "--drive", "--data-dir",
                                     dataDir,     "--seed",     "7",       "--quiet"};
    args.insert(args.end(), extraArgs.begin(), extraArgs.end());
    pid_ = fork();
    if (pid_ == 0) {
        dup2(in[0], 0);
        dup2(out[1], 1);
        int devnull = open("/dev/null", O_WRONLY);
        dup2(devnull, 2);
        close(in[1]);
        close(out[0]);
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(GAME_BINARY, argv.data());
        // Reached when execv fails; _exit leaves the stdio buffers copied from the test unflushed.
        _exit(127);
    }
    close(in[0]);
    close(out[1]);
    to_ = in[1];
    from_ = out[0];
}

DrivenGame::~DrivenGame() {
    Finish();
}

std::string DrivenGame::Send(const std::string& command) {
    const std::string line = command + "\n";
    if (to_ < 0 || write(to_, line.data(), line.size()) != static_cast<ssize_t>(line.size())) return {};
    for (;;) {
        const size_t eol = buffer_.find('\n');
        if (eol != std::string::npos) {
            std::string answer = buffer_.substr(0, eol);
            buffer_.erase(0, eol + 1);
            return answer;
        }
        pollfd p{from_, POLLIN, 0};
        if (poll(&p, 1, 30000) <= 0) return {};
        char chunk[4096];
        const ssize_t n = read(from_, chunk, sizeof chunk);
        if (n <= 0) return {};
        buffer_.append(chunk, static_cast<size_t>(n));
    }
}

int DrivenGame::Finish() {
    // A second call returns the stored status, since a child can be reaped once.
    if (pid_ <= 0) return exit_;
    Send("quit");
    close(to_);
    close(from_);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    exit_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128;
    return exit_;
}
