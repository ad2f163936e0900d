#pragma once
// A window with an OpenGL ES 3.0 context, through SDL2. Also the hidden, displayless surface a
// headless run draws its screenshots on (SDL's offscreen video driver, EGL on Mesa).
//
// This header does not include SDL: the game's code above platform/ never sees it.
#include <cstdint>
#include <memory>
#include <string>

struct SDL_Window;

namespace Engine::Sdl {

struct WindowOptions {
    std::string title = "Little Quests";
    int width = 1280; // window points
    int height = 720;
    bool hidden = false;
    bool resizable = true;
    bool vsync = true;
    bool offscreen = false; // SDL's offscreen driver: no display needed, nothing shown
};

class SdlWindow {
public:
    // False-y with the reason when SDL's video, the window or an ES 3 context cannot be had.
    static std::unique_ptr<SdlWindow> Open(const WindowOptions& options, std::string& error);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    SDL_Window* Handle() const { return window_; }
    void MakeCurrent();
    void Swap();
    // Waits for the display's refresh on Swap; false when the driver cannot.
    bool SetVsync(bool on);
    // GL pixels (larger than the window's points on a high-density screen).
    void DrawableSize(int& width, int& height) const;
    void WindowSize(int& width, int& height) const;
    // Asks the window system for a new size (tests and --window-size); the resize event follows.
    void Resize(int width, int height);
    // The window system's picture of the game: RGBA rows, top row first.
    void SetIcon(int width, int height, const uint8_t* rgba);
    // Full screen on the window's display at the desktop's resolution; false when refused.
    bool SetFullscreen(bool on);
    bool Fullscreen() const;
    // Top-left corner on the desktop, in points.
    void Position(int& x, int& y) const;
    void Move(int x, int y);
    bool Offscreen() const { return offscreen_; }
    const std::string& VideoDriver() const { return driver_; }
    const std::string& GlDescription() const { return gl_; } // "OpenGL ES 3.2 Mesa … / llvmpipe …"

private:
    SdlWindow() = default;

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr; // SDL_GLContext
    bool offscreen_ = false;
    std::string driver_;
    std::string gl_;
};

} // namespace Engine::Sdl
