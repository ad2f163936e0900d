#pragma once
// The OpenGL ES 3.0 renderer (GLSL ES 3.00, the same shaders a phone runs). Each frame: clear to the
// main camera's background (a neutral grey without a camera, then UI only), the meshes of active
// MeshRenderers lit by one directional light, the eight nearest point lights that reach each mesh and
// the ambient term of the reflection probe it stands in, particles as camera-facing dots, then every canvas
// on top from one vertex buffer and one glyph atlas.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/backend/sdl/FontAtlas.h"
#include "platform/backend/sdl/Screenshot.h"
#include "platform/backend/sdl/UiRenderer.h"
#include "platform/render/Renderer.h"

namespace Engine {
class Camera;
}

namespace Engine::Sdl {

class SdlWindow;
class TextEntry;

class GlRenderer : public Renderer {
public:
    // Draws into `window` (its context is made current here), which must outlive the renderer. Fails,
    // with the reason, when the shaders cannot be built. Missing fonts are logged; texts then draw
    // nothing.
    static std::unique_ptr<GlRenderer> Create(SdlWindow& window, std::string& error);
    // A renderer on a hidden surface of its own, for screenshots of a run without a window: SDL's
    // offscreen driver first, then a hidden window on the display, if there is one.
    static std::unique_ptr<GlRenderer> CreateOffscreen(std::string& error);
    ~GlRenderer() override;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Into the window at its drawable size, then shown (unless presenting is off).
    void Render(World& world) override;
    bool Screenshot(World& world, const std::string& pngPath, std::string& error) override;
    // A fresh frame of the world at its screen size, read back (top row first, opaque).
    bool Capture(World& world, Pixels& out, std::string& error);

    // Waits until every drawing command given so far is done (benchmarks time whole frames with it).
    void Finish();
    void SetPresent(bool present) { present_ = present; }
    // Where the caret goes: the field that has the keyboard.
    void SetTextEntry(const TextEntry* entry) { textEntry_ = entry; }
    SdlWindow& Window() { return *window_; }

    struct Stats {
        int drawCalls = 0;
        int meshes = 0;
        int particles = 0;
        size_t uiVertices = 0;
    };
    const Stats& LastStats() const { return stats_; }
    const UiBatch& LastUi() const { return batch_; }

private:
    struct Gl;
    GlRenderer();
    bool Init(std::string& error);
    void Draw(World& world, int framebufferWidth, int framebufferHeight);
    void Draw3D(World& world, const Camera& camera);
    void DrawUi(World& world);
    unsigned SpriteTexture(const std::shared_ptr<Sprite>& sprite);
    void PurgeSprites();

    SdlWindow* window_ = nullptr;
    std::unique_ptr<SdlWindow> ownedWindow_; // the offscreen one's
    std::unique_ptr<Gl> gl_;
    FontAtlas font_;
    UiRenderer ui_{font_};
    UiBatch batch_;
    const TextEntry* textEntry_ = nullptr;
    bool present_ = true;
    Stats stats_;
};

} // namespace Engine::Sdl
