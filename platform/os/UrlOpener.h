#pragma once
// Opens a web address in the player's browser or store: the menu's links and the rating prompts.
//
// Only http and https are opened. Anything else (empty, javascript:, file:, a leading '-' that the
// system opener would read as an option, spaces or control characters) is refused with one log line.
// A good address goes to the system opener (xdg-open) as one argument, started without a shell, so
// nothing in it is ever interpreted.
//
// Headless runs (no display, or the flag set by --headless and tests) never start a browser: the
// address is recorded and logged ("Opening https://…") so tests and scripts can check what a press did.
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class UrlOpener {
public:
    enum class Mode {
        Auto,   // launch when a display is present (DISPLAY or WAYLAND_DISPLAY), else record
        Record, // never launch: headless runs and tests
        Launch, // always hand to the system opener
    };

    // True when the address was handed to the system opener or, headless, recorded.
    static bool Open(std::string_view url);
    // Why `url` would be refused; empty when it may be opened.
    static std::string Refusal(std::string_view url);

    static void SetMode(Mode mode);
    static Mode GetMode();
    // --headless: true records only; false goes back to Auto.
    static void SetHeadless(bool headless) { SetMode(headless ? Mode::Record : Mode::Auto); }
    // Whether an Open now would record instead of launching.
    static bool Headless();

    // The program the address is handed to; "xdg-open" unless a test points it elsewhere.
    static void SetProgram(std::string program);

    // Addresses recorded instead of launched, oldest first.
    static std::vector<std::string> Opened();
    static std::vector<std::string> TakeOpened();
    // Tests: back to Auto, xdg-open and nothing recorded.
    static void ResetForTests();
};

} // namespace Engine
