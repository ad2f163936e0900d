#include "platform/os/UrlOpener.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <spawn.h>
#include <sys/wait.h>
#endif

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>
#include <utility>

#include "platform/core/Debug.h"

extern char** environ;

namespace Engine {

namespace {

constexpr size_t kMaxLength = 2048; // longer than any page of ours; a runaway text is not an address

struct OpenerState {
    std::mutex mutex;
    UrlOpener::Mode mode = UrlOpener::Mode::Auto;
    std::string program = "xdg-open";
    std::vector<std::string> opened;
};

OpenerState& State() {
    static OpenerState state;
    return state;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

// The address as it may appear in a log line: control bytes spelled out, a long one cut.
std::string Printable(std::string_view url) {
    std::string out;
    for (unsigned char c : url.substr(0, 200)) {
        if (c < 0x20 || c == 0x7f) {
            static const char* hex = "0123456789abcdef";
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    if (url.size() > 200) out += "…";
    return out;
}

bool DisplayPresent() {
#ifdef __EMSCRIPTEN__
    return true; // the page is the display
#endif
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
        if (const char* v = std::getenv(name); v && *v) return true;
    return false;
}

} // namespace

std::string UrlOpener::Refusal(std::string_view url) {
    if (url.empty()) return "the address is empty";
    if (url.front() == '-') return "it starts with '-', which the opener would take as an option";
    if (url.size() > kMaxLength) return "it is longer than " + std::to_string(kMaxLength) + " characters";
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return "it holds a space or a control character";
    size_t rest = 0;
    if (StartsWithNoCase(url, "https://"))
        rest = 8;
    else if (StartsWithNoCase(url, "http://"))
        rest = 7;
    else
        return "only http and https addresses are opened";
    if (rest == url.size() || url[rest] == '/') return "it names no host";
    return {};
}

bool UrlOpener::Open(std::string_view url) {
    if (std::string why = Refusal(url); !why.empty()) {
        Debug::LogWarning("UrlOpener: refused to open '" + Printable(url) + "': " + why);
        return false;
    }
    std::string address(url);
    OpenerState& s = State();
    std::string program;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        bool record = s.mode == Mode::Record || (s.mode == Mode::Auto && !DisplayPresent());
        if (record) {
            s.opened.push_back(address);
            Debug::Log("Opening " + address + " (headless: recorded, not launched)");
            return true;
        }
        program = s.program;
    }

    Debug::Log("Opening " + address);
#ifdef __EMSCRIPTEN__
    (void)program;
    // A new tab, cut off from the game's page; the address was checked above to be plain http(s).
    EM_ASM({ window.open(UTF8ToString($0), "_blank", "noopener,noreferrer"); }, address.c_str());
    return true;
}
#else
    // One argv entry for the address and no shell: nothing in it can become a command or an option.
    char* argv[] = {program.data(), address.data(), nullptr};
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (rc != 0) {
        Debug::LogError("UrlOpener: could not start '" + program + "' for " + address + ": " +
                        std::strerror(rc));
        return false;
    }
    // The opener hands over to the browser and exits; reap it off the main thread so it leaves no zombie.
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}
#endif

void UrlOpener::SetMode(Mode mode) {
    std::lock_guard<std::mutex> lock(State().mutex);
    State().mode = mode;
}

UrlOpener::Mode UrlOpener::GetMode() {
    std::lock_guard<std::mutex> lock(State().mutex);
    return State().mode;
}

bool UrlOpener::Headless() {
    Mode mode = GetMode();
    return mode == Mode::Record || (mode == Mode::Auto && !DisplayPresent());
}

void UrlOpener::SetProgram(std::string program) {
    std::lock_guard<std::mutex> lock(State().mutex);
    State().program = program.empty() ? "xdg-open" : std::move(program);
}

std::vector<std::string> UrlOpener::Opened() {
    std::lock_guard<std::mutex> lock(State().mutex);
    return State().opened;
}

std::vector<std::string> UrlOpener::TakeOpened() {
    std::lock_guard<std::mutex> lock(State().mutex);
    return std::exchange(State().opened, {});
}

void UrlOpener::ResetForTests() {
    std::lock_guard<std::mutex> lock(State().mutex);
    State().mode = Mode::Auto;
    State().program = "xdg-open";
    State().opened.clear();
}

} // namespace Engine
