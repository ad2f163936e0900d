/*
 * Drives the game over two pipes and keeps its exit status for later calls. Send and Answer are
 * separate, which lets a test kill the game between a command and its reply; Ask joins the two.
 * Kill, Wait and the destructor share the stored status, which marks the child as already reaped.
 */
#include "tests/support/KillableGame.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>

KillableGame::KillableGame(const std::vector<std::string>& args,
                           const std::map<std::string, std::optional<std::string>>& env) {
    int toGame[2], fromGame[2];
    // Close-on-exec drops the original pipe ends in the game, while the copies made by dup2 on 0
    // and 1 stay open. Otherwise the game would hold the write end of its own input and never see
    // it close.
    if (pipe2(toGame, O_CLOEXEC) != 0) return;
    if (pipe2(fromGame, O_CLOEXEC) != 0) {
        close(toGame[0]);
        close(toGame[1]);
        return;
    }
    std::vector<std::string> all = {GAME_BINARY, "--headless", "--drive", "--quiet"};
    all.insert(all.end(), args.begin(), args.end());
    pid_ = fork();
    if (pid_ == 0) {
        dup2(toGame[0], 0);
        dup2(fromGame[1], 1);
        const int devNull = open("/dev/null", O_WRONLY);
        if (devNull >= 0) dup2(devNull, 2);
        for (const auto& [name, value] : env) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
        std::vector<char*> argv;
        for (auto& a : all)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(toGame[0]);
    close(fromGame[1]);
    in_ = toGame[1];
    out_ = fromGame[0];
    // A game that died must not take the test with it through SIGPIPE.
    signal(SIGPIPE, SIG_IGN);
}

KillableGame::~KillableGame() {
    if (pid_ > 0 && !status_) Kill();
    if (in_ >= 0) close(in_);
    if (out_ >= 0) close(out_);
}

bool KillableGame::Send(const std::string& line) {
    if (in_ < 0) return false;
    const std::string text = line + "\n";
    size_t done = 0;
    // A write may take part of the text, so the rest is sent on.
    while (done < text.size()) {
        const ssize_t n = write(in_, text.data() + done, text.size() - done);
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

std::optional<std::string> KillableGame::Answer(int timeoutMs) {
    // One deadline covers the whole line, however many chunks it arrives in.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        if (const size_t eol = buffered_.find('\n'); eol != std::string::npos) {
            std::string line = buffered_.substr(0, eol);
            buffered_.erase(0, eol + 1);
            return line;
        }
        if (out_ < 0) return std::nullopt;
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        if (left.count() <= 0) return std::nullopt;
        pollfd p{out_, POLLIN, 0};
        // A timeout or an interrupted poll goes round again, where the time left decides.
        if (poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
        char chunk[4096];
        const ssize_t n = read(out_, chunk, sizeof chunk);
        if (n <= 0) return std::nullopt;
        buffered_.append(chunk, static_cast<size_t>(n));
    }
}

std::optional<std::string> KillableGame::Ask(const std::string& line, int timeoutMs) {
    if (!Send(line)) return std::nullopt;
    return Answer(timeoutMs);
}

void KillableGame::Kill() {
    // A reaped pid may belong to another process, so it must not be signalled.
    if (pid_ <= 0 || status_) return;
    kill(pid_, SIGKILL);
    Wait();
}

int KillableGame::Wait() {
    if (status_) return *status_;
    if (pid_ <= 0) return -1;
    int status = 0;
    // A signal can interrupt the wait before the game has ended.
    while (waitpid(pid_, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    // SIGKILL is 9, so a killed game gives 137.
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return *status_;
}
