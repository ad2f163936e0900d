#include "content/Pictures.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/Image.h"

namespace Content::Pictures {

namespace {

constexpr int kSize = 128; // pixels; drawn white so an Image's colour tints them

// Signed distance of a point to the shape (negative inside), in pixels; coverage comes from it.
using Shape = std::function<float(float x, float y)>;

float Box(float x, float y, float cx, float cy, float hw, float hh, float radius) {
    float dx = std::fabs(x - cx) - hw + radius, dy = std::fabs(y - cy) - hh + radius;
    float outside = std::hypot(std::max(dx, 0.0f), std::max(dy, 0.0f));
    return outside + std::min(std::max(dx, dy), 0.0f) - radius;
}

float Circle(float x, float y, float cx, float cy, float r) {
    return std::hypot(x - cx, y - cy) - r;
}

float Segment(float x, float y, float ax, float ay, float bx, float by, float halfWidth) {
    float px = x - ax, py = y - ay, vx = bx - ax, vy = by - ay;
    float t = std::clamp((px * vx + py * vy) / (vx * vx + vy * vy), 0.0f, 1.0f);
    return std::hypot(px - vx * t, py - vy * t) - halfWidth;
}

std::shared_ptr<Engine::Sprite> Render(const std::string& name, const Shape& shape) {
    std::vector<uint8_t> rgba(static_cast<size_t>(kSize) * kSize * 4);
    for (int row = 0; row < kSize; ++row) {
        for (int col = 0; col < kSize; ++col) {
            // Rows are stored bottom-up; shapes are written with y up from the bottom too.
            float d = shape(static_cast<float>(col) + 0.5f, static_cast<float>(row) + 0.5f);
            float coverage = std::clamp(0.5f - d, 0.0f, 1.0f); // one pixel of anti-aliasing
            size_t at = (static_cast<size_t>(row) * kSize + static_cast<size_t>(col)) * 4;
            rgba[at] = rgba[at + 1] = rgba[at + 2] = 255;
            rgba[at + 3] = static_cast<uint8_t>(std::lround(coverage * 255));
        }
    }
    return Engine::Sprite::Make(name, kSize, kSize, std::move(rgba));
}

float PadlockShape(float x, float y) {
    float body = Box(x, y, 64, 44, 40, 32, 8);
    // The shackle: a ring's upper half above the body.
    float ring = std::fabs(Circle(x, y, 64, 80, 26)) - 8;
    if (y < 80) ring = std::max(ring, Box(x, y, 64, 64, 34, 20, 0)); // legs down into the body
    float hole = std::min(Circle(x, y, 64, 50, 8), Box(x, y, 64, 36, 4, 12, 2));
    return std::max(std::min(body, ring), -hole);
}

float NoteShape(float x, float y) {
    float heads = std::min(Circle(x, y, 40, 34, 16), Circle(x, y, 92, 46, 16));
    float stems = std::min(Box(x, y, 53, 70, 4, 38, 0), Box(x, y, 105, 82, 4, 38, 0));
    float beam = Segment(x, y, 53, 104, 105, 116, 7);
    return std::min({heads, stems, beam});
}

float SpeakerShape(float x, float y) {
    float box = Box(x, y, 34, 64, 14, 18, 3);
    // The cone: a triangle-ish wedge from the box to the right.
    float cone = std::max({Box(x, y, 58, 64, 14, 40, 0), (std::fabs(y - 64) - 16) - (x - 44) * 1.6f});
    float wave1 = std::max(std::fabs(Circle(x, y, 60, 64, 30)) - 5, 78 - x);
    float wave2 = std::max(std::fabs(Circle(x, y, 60, 64, 50)) - 5, 90 - x);
    return std::min({box, cone, wave1, wave2});
}

// The crossed version: the picture with a bold diagonal bar over it (never colour alone).
Shape Crossed(Shape base) {
    return [base](float x, float y) {
        float bar = Segment(x, y, 16, 16, 112, 112, 9);
        float gap = Segment(x, y, 16, 16, 112, 112, 17); // a clear margin keeps the bar readable
        return std::min(std::max(base(x, y), -gap), bar);
    };
}

// A switch face: a rounded tile with the symbol cut out of its upper part, so the button's colour
// shows the tile and the label below stays on the tile.
Shape Tile(Shape symbol) {
    return [symbol](float x, float y) {
        constexpr float scale = 0.62f, cx = 64, cy = 80;
        float sx = (x - cx) / scale + 64, sy = (y - cy) / scale + 64;
        float cut = symbol(sx, sy) * scale;
        return std::max(Box(x, y, 64, 64, 63, 63, 16), -cut);
    };
}

} // namespace

std::shared_ptr<Engine::Sprite> AppIcon(int size) {
    // Drawn on the 128-unit grid of the other pictures, then scaled: a blue tile with the runner's
    // jelly ball, the quiz's plus and the story's house, in the menu's palette.
    struct Layer {
        Shape shape;
        uint8_t r, g, b;
    };
    const Layer layers[] = {
        {[](float x, float y) { return Box(x, y, 64, 64, 60, 60, 22); }, 43, 106, 143},
        {[](float x, float y) {
             float walls = Box(x, y, 88, 40, 22, 18, 3);
             float roof =
                 std::max({Box(x, y, 88, 70, 32, 16, 0), (y - 58) - (32 - std::fabs(x - 88)) * 0.55f});
             return std::min(walls, roof);
         },
         255, 247, 230},
        {[](float x, float y) { return Box(x, y, 88, 32, 6, 10, 2); }, 192, 80, 0},
        {[](float x, float y) { return Circle(x, y, 42, 46, 24); }, 255, 193, 37},
        {[](float x, float y) { return std::min(Box(x, y, 44, 96, 18, 5, 2), Box(x, y, 44, 96, 5, 18, 2)); },
         255, 255, 255},
    };
    const int n = std::max(size, 1);
    const float unit = 128.0f / static_cast<float>(n);
    std::vector<uint8_t> rgba(static_cast<size_t>(n) * n * 4);
    for (int row = 0; row < n; ++row) {
        for (int col = 0; col < n; ++col) {
            float x = (static_cast<float>(col) + 0.5f) * unit, y = (static_cast<float>(row) + 0.5f) * unit;
            float r = 0, g = 0, b = 0, a = 0; // premultiplied, painted back to front
            for (const Layer& l : layers) {
                float c = std::clamp(0.5f - l.shape(x, y) / unit, 0.0f, 1.0f); // distance in pixels
                r = r * (1 - c) + l.r / 255.0f * c;
                g = g * (1 - c) + l.g / 255.0f * c;
                b = b * (1 - c) + l.b / 255.0f * c;
                a = a * (1 - c) + c;
            }
            size_t at = (static_cast<size_t>(row) * n + static_cast<size_t>(col)) * 4;
            auto byte = [a](float v) { return static_cast<uint8_t>(std::lround(a > 0 ? v / a * 255 : 0)); };
            rgba[at] = byte(r);
            rgba[at + 1] = byte(g);
            rgba[at + 2] = byte(b);
            rgba[at + 3] = static_cast<uint8_t>(std::lround(a * 255));
        }
    }
    return Engine::Sprite::Make("app-icon", n, n, std::move(rgba));
}

std::shared_ptr<Engine::Sprite> Padlock() {
    static auto sprite = Render("padlock", PadlockShape);
    return sprite;
}
std::shared_ptr<Engine::Sprite> MusicOn() {
    static auto sprite = Render("music-on", Tile(NoteShape));
    return sprite;
}
std::shared_ptr<Engine::Sprite> MusicOff() {
    static auto sprite = Render("music-off", Tile(Crossed(NoteShape)));
    return sprite;
}
std::shared_ptr<Engine::Sprite> EffectsOn() {
    static auto sprite = Render("effects-on", Tile(SpeakerShape));
    return sprite;
}
std::shared_ptr<Engine::Sprite> EffectsOff() {
    static auto sprite = Render("effects-off", Tile(Crossed(SpeakerShape)));
    return sprite;
}

} // namespace Content::Pictures
