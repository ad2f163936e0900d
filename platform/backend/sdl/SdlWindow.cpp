#include "platform/backend/sdl/SdlWindow.h"

#include <GLES3/gl3.h>
#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <initializer_list>

#if defined(__linux__) && !defined(__ANDROID__)
#include <dlfcn.h>

#include <thread>
#define GAME_PRELOAD_GL 1
#endif

#if defined(__SANITIZE_ADDRESS__)
// D-Bus (SDL's link to the screensaver and input methods) keeps one buffer for the life of the process.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}
#endif

namespace {

#if GAME_PRELOAD_GL
// Loading Mesa's driver takes a few tens of milliseconds; done beside SDL's own start-up it no longer
// holds up the first picture. The libraries also stay loaded to the end: Mesa otherwise unloads its
// driver with the last context, and LeakSanitizer then reports what the driver kept as nameless leaks.
std::thread PreloadGlDrivers() {
    return std::thread([] {
        for (const char* lib :
             {"libGLX_mesa.so.0", "libEGL_mesa.so.0", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so",
              "/usr/lib/aarch64-linux-gnu/dri/swrast_dri.so"})
            dlopen(lib, RTLD_NOW | RTLD_NODELETE); // a missing one is fine: SDL finds its own way
    });
}
#endif

} // namespace

namespace Engine::Sdl {

std::unique_ptr<SdlWindow> SdlWindow::Open(const WindowOptions& o, std::string& error) {
#if GAME_PRELOAD_GL
    static std::thread preload = PreloadGlDrivers(); // once per process; joined before the first window
    struct Join {
        ~Join() {
            if (preload.joinable()) preload.join();
        }
    } joinBeforeReturning;
#endif
    if (o.offscreen) {
        // Wins over a display the environment may name: a headless run never opens a visible window.
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    }
    // Touches are handled as touches (one finger is the pointer); SDL's copies as mouse events would
    // press every button twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("SDL video could not start: ") + SDL_GetError();
        if (o.offscreen) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
        return nullptr;
    }
    std::unique_ptr<SdlWindow> w(new SdlWindow());
    w->offscreen_ = o.offscreen;
    const char* driver = SDL_GetCurrentVideoDriver();
    w->driver_ = driver ? driver : "?";
    // With no display SDL falls back on drivers that show nothing; a window nobody can see would run
    // the game for ever. Only asked for by name (SDL_VIDEODRIVER=offscreen) do they count as a window.
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (!o.offscreen && (w->driver_ == "offscreen" || w->driver_ == "dummy" || w->driver_ == "evdev") &&
        !(asked && w->driver_ == asked)) {
        error = "no display to show a window on (SDL found only its '" + w->driver_ + "' video driver)";
        return nullptr;
    }

    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.hidden || o.offscreen) flags |= SDL_WINDOW_HIDDEN;
    if (o.resizable) flags |= SDL_WINDOW_RESIZABLE;
    w->window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width,
                                  o.height, flags);
    if (!w->window_) {
        error = std::string("the window could not be made (") + w->driver_ + "): " + SDL_GetError();
        return nullptr;
    }
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_) {
        error = std::string("no OpenGL ES 3.0 context (") + w->driver_ + "): " + SDL_GetError();
        return nullptr;
    }
    SDL_GL_MakeCurrent(w->window_, w->context_);
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    w->gl_ = std::string(version ? version : "?") + " / " + (renderer ? renderer : "?");
    int major = 0;
    if (!version || std::sscanf(version, "OpenGL ES %d", &major) != 1 || major < 3) {
        error = "the context is not OpenGL ES 3 or later: " + w->gl_;
        return nullptr;
    }
    w->SetVsync(o.vsync);
    if (!o.resizable) SDL_SetWindowResizable(w->window_, SDL_FALSE);
    SDL_SetWindowMinimumSize(w->window_, 320, 180);
    return w;
}

SdlWindow::~SdlWindow() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    if (offscreen_) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
}

void SdlWindow::MakeCurrent() {
    if (SDL_GL_GetCurrentContext() != context_) SDL_GL_MakeCurrent(window_, context_);
}

void SdlWindow::Swap() {
    SDL_GL_SwapWindow(window_);
}

bool SdlWindow::SetVsync(bool on) {
    MakeCurrent();
    if (!on) return SDL_GL_SetSwapInterval(0) == 0;
    // Adaptive first (a late frame is shown at once rather than waiting a whole refresh), then plain.
    return SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
}

void SdlWindow::DrawableSize(int& width, int& height) const {
    SDL_GL_GetDrawableSize(window_, &width, &height);
}

void SdlWindow::WindowSize(int& width, int& height) const {
    SDL_GetWindowSize(window_, &width, &height);
}

void SdlWindow::Resize(int width, int height) {
    SDL_SetWindowSize(window_, width, height);
}

void SdlWindow::SetIcon(int width, int height, const uint8_t* rgba) {
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba), width, height, 32,
                                                           width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!icon) return;
    SDL_SetWindowIcon(window_, icon);
    SDL_FreeSurface(icon);
}

bool SdlWindow::SetFullscreen(bool on) {
    return SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0;
}

bool SdlWindow::Fullscreen() const {
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void SdlWindow::Position(int& x, int& y) const {
    SDL_GetWindowPosition(window_, &x, &y);
}

void SdlWindow::Move(int x, int y) {
    SDL_SetWindowPosition(window_, x, y);
}

} // namespace Engine::Sdl
