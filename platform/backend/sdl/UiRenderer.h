#pragma once
// Turns the world's canvases into one list of textured, coloured triangles in screen pixels
// (bottom-left origin), ready for a single vertex buffer. CPU only: the GL side uploads and draws it,
// and tests read it back to check what would be drawn where.
//
// Order: canvases in Canvas::InDrawOrder, each tree depth-first (parents under children, later siblings
// over earlier ones), the components of an object in the order they were added. Layout comes from
// RectTransform::Place, the same walk the hit test makes, so a press lands on what is drawn under it.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/backend/sdl/FontAtlas.h"
#include "platform/core/Color.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"

namespace Engine {
class GameObject;
class Image;
class InputField;
class Slider;
class Text;
class World;
struct Sprite;
} // namespace Engine

namespace Engine::Sdl {

struct UiVertex {
    float x, y;                 // screen pixels, bottom-left origin
    float u, v;                 // texture coordinates
    uint8_t r, g, b, a;         // colour, alpha already multiplied by every CanvasGroup above
    float localX, localY;       // pixels from the centre of the element's rect (rounded corners)
    float halfW, halfH, radius; // the element's rect and corner radius, pixels; radius 0: square
    float kind;                 // 0: colour times the texture; 1: colour with the texture's red as coverage
};

struct UiDraw {
    std::shared_ptr<Sprite> sprite; // null: the glyph atlas (texts and flat panels)
    uint32_t first = 0;             // vertices
    uint32_t count = 0;
};

// One drawn element, for tests and the debug overlay: what was drawn, where, in which colour.
struct UiElement {
    enum class Kind { Image, Text, Slider, Caret, FocusRing };
    const GameObject* source = nullptr;
    Kind kind = Kind::Image;
    Rect rect;   // the element's layout rect, screen pixels
    Rect ink;    // what it actually covers (a partial fill, the glyphs of a text)
    Color color; // after button states and canvas-group alpha
    uint32_t firstVertex = 0, vertexCount = 0;
    bool opaque = false; // a flat, square, fully opaque rect: nothing under it shows
    bool hidden = false; // wholly under an opaque element drawn later, so left out of the vertices
};

struct UiBatch {
    std::vector<UiVertex> vertices;
    std::vector<UiDraw> draws;
    std::vector<UiElement> elements;
    // An opaque element covers the whole screen: the 3D view under it need not be drawn.
    bool coversScreen = false;
    void Clear() {
        vertices.clear();
        draws.clear();
        elements.clear();
        coversScreen = false;
    }
    // The first drawn element from `go` of that kind, or null.
    const UiElement* Find(const GameObject* go, UiElement::Kind kind) const;
};

class UiRenderer {
public:
    explicit UiRenderer(FontAtlas& font) : font_(font) {}

    // Lays out every canvas of `world` into `out` (cleared first). `focused` gets a caret after its text,
    // blinking on `realtime` seconds.
    void Build(const World& world, UiBatch& out, const InputField* focused = nullptr, double realtime = 0);

    // The focus ring round a button's rect: a white band on the rect's edge's outside, then a dark one,
    // so one of the two stands out against any colour under it (white on the dark band is 16:1).
    static constexpr float kRingGap = 3;  // pixels between the button and the ring
    static constexpr float kRingBand = 4; // pixels, each of the two bands
    static constexpr Color kRingLight{1, 1, 1, 1};
    static constexpr Color kRingDark{0.106f, 0.122f, 0.231f, 1}; // #1B1F3B

    // How a button's own image looks in each state: darker while held, grey when it cannot be pressed
    // (dark enough that its white label keeps its contrast).
    static Color ButtonTint(Color color, ButtonState state);

private:
    void Walk(const GameObject* go, const GameObject* root, const UiFrame& parent);
    void AddImage(const Image& image, const UiFrame& frame);
    void AddText(const Text& text, const UiFrame& frame);
    void AddSlider(const Slider& slider, const UiFrame& frame);
    void AddFocusRing(const Button& button);
    void Frame(const Rect& inner, float band, Color c);
    void Record(UiElement element, size_t firstVertex, bool opaque);
    // Leaves out what later opaque panels hide: full-screen layers stack up in menus, and on a
    // software renderer every hidden pixel still costs.
    void Cull(float screenWidth, float screenHeight);
    void UseTexture(const std::shared_ptr<Sprite>& sprite);
    void Push(float x, float y, float u, float v, Color c, const Rect& shapeRect, float radius, float kind);
    void Quad(const Rect& r, float u0, float v0, float u1, float v1, Color c, const Rect& shapeRect,
              float radius, float kind);
    void Flat(const Rect& r, Color c, float radius);

    FontAtlas& font_;
    UiBatch* out_ = nullptr;
    // Working buffers kept from frame to frame, so laying out a steady frame allocates nothing.
    struct Line {
        size_t first = 0, count = 0; // in lineGlyphs_
        float width = 0;
    };
    std::vector<const FontAtlas::Glyph*> paragraph_, lineGlyphs_;
    std::vector<bool> isSpace_;
    std::vector<Line> lines_;
    std::vector<Rect> covers_;
    std::vector<UiVertex> keptVertices_;
    std::vector<UiDraw> keptDraws_;
    const InputField* focused_ = nullptr;
    double realtime_ = 0;
};

} // namespace Engine::Sdl
