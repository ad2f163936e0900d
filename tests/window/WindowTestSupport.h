#pragma once
// Shared by the window tests: a virtual display of their own, runs of the real game binary, and
// reading back the pictures it writes.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/backend/sdl/Screenshot.h"
#include "platform/core/Color.h"
#include "tests/support/GameRunner.h"

namespace WindowTest {

inline std::string Which(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        std::string dir = dirs.substr(start, end == std::string::npos ? std::string::npos : end - start);
        std::string candidate = (dir.empty() ? "." : dir) + "/" + program;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return {};
}

// An Xvfb of this test process's own, on a display number it picks itself (-displayfd), ended with the
// process. Tests share it.
class VirtualDisplay {
public:
    static VirtualDisplay& Get() {
        static VirtualDisplay display;
        return display;
    }
    bool Ok() const { return !name_.empty(); }
    const std::string& Name() const { return name_; }
    const std::string& Why() const { return why_; }

    ~VirtualDisplay() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }

private:
    VirtualDisplay() {
        std::string xvfb = Which("Xvfb");
        if (xvfb.empty()) {
            why_ = "Xvfb is not installed (apt-get install xvfb)";
            return;
        }
        int fds[2];
        if (pipe(fds) != 0) {
            why_ = "no pipe for Xvfb";
            return;
        }
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            int null = open("/dev/null", O_RDWR);
            dup2(null, 1);
            dup2(null, 2);
            std::string fd = std::to_string(fds[1]);
            execl(xvfb.c_str(), "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x720x24", "-nolisten",
                  "tcp", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        // Xvfb writes the display number once it takes connections.
        std::string number;
        char c;
        while (read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(fds[0]);
        if (number.empty()) {
            why_ = "Xvfb did not start";
            return;
        }
        name_ = ":" + number;
    }

    pid_t pid_ = -1;
    std::string name_;
    std::string why_;
};

using ::GameRun;

// A fresh folder for one test's data and pictures, removed afterwards.
class Scratch {
public:
    Scratch() {
        std::random_device rd;
        dir_ = (std::filesystem::temp_directory_path() /
                ("game-window-" + std::to_string(rd()) + "-" + std::to_string(getpid())))
                   .string();
        std::filesystem::create_directories(dir_ + "/data");
    }
    ~Scratch() {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    std::string Path(const std::string& name) const { return dir_ + "/" + name; }
    std::string Data() const { return dir_ + "/data"; }

private:
    std::string dir_;
};

// Runs the game binary with `args` and the environment changes in `env` (an empty value unsets).
inline GameRun RunGame(const Scratch& scratch, const std::vector<std::string>& args,
                       const std::map<std::string, std::string>& env = {}, const std::string& input = "") {
    return RunGameBinary(scratch.Path("."), args, input, env);
}

// Feeds `commands` to `game --drive` (answers one JSON line each; a failed command does not stop the
// run, so one script serves menus that reach the level selection in different ways).
inline GameRun Drive(const Scratch& scratch, const std::string& commands,
                     const std::vector<std::string>& extra, const std::map<std::string, std::string>& env) {
    std::vector<std::string> args = {"--drive", "--data-dir", scratch.Data(), "--seed", "7", "--quiet"};
    args.insert(args.end(), extra.begin(), extra.end());
    return RunGame(scratch, args, env, commands);
}

// The "rect" of the first `get` answer for `name`: x, y, width, height in top-left pixels.
struct PixelRect {
    float x = 0, y = 0, w = 0, h = 0;
    int CenterX() const { return static_cast<int>(x + w / 2); }
    int CenterY() const { return static_cast<int>(y + h / 2); }
};
inline bool RectOf(const std::string& out, const std::string& name, PixelRect& r) {
    std::string key = "\"name\":\"" + name + "\"";
    size_t line = out.find(key);
    if (line == std::string::npos) return false;
    size_t at = out.find("\"rect\":[", line);
    if (at == std::string::npos || at > out.find('\n', line)) return false;
    return std::sscanf(out.c_str() + at, "\"rect\":[%f,%f,%f,%f]", &r.x, &r.y, &r.w, &r.h) == 4;
}

// Whether the first `get` answer for `name` says it is shown.
inline bool ShownIn(const std::string& out, const std::string& name) {
    size_t line = out.find("\"name\":\"" + name + "\"");
    if (line == std::string::npos) return false;
    size_t active = out.find("\"active\":true", line);
    return active != std::string::npos && active < out.find('\n', line);
}

inline bool Near(Engine::Sdl::Pixels::Rgba p, Engine::Color c, int tolerance = 12) {
    auto close = [&](uint8_t v, float want) {
        return std::abs(static_cast<int>(v) - static_cast<int>(want * 255 + 0.5f)) <= tolerance;
    };
    return close(p.r, c.r) && close(p.g, c.g) && close(p.b, c.b);
}

inline std::string Describe(Engine::Sdl::Pixels::Rgba p) {
    return "(" + std::to_string(p.r) + "," + std::to_string(p.g) + "," + std::to_string(p.b) + ")";
}

// How many pixels inside the rect are near `c`.
inline int CountNear(const Engine::Sdl::Pixels& px, const PixelRect& r, Engine::Color c, int tolerance = 40) {
    int n = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.h); ++y)
        for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.w); ++x)
            if (Near(px.At(x, y), c, tolerance)) ++n;
    return n;
}

// Distinct colours in the picture, sampled on a grid: a blank frame has one.
inline size_t DistinctColours(const Engine::Sdl::Pixels& px) {
    std::map<uint32_t, int> seen;
    for (int y = 0; y < px.height; y += 7)
        for (int x = 0; x < px.width; x += 7) {
            auto p = px.At(x, y);
            seen[(uint32_t(p.r) << 16) | (uint32_t(p.g) << 8) | p.b]++;
        }
    return seen.size();
}

} // namespace WindowTest
