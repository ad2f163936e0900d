#pragma once
// The UI's two faces (regular and bold), rasterised glyph by glyph on first use into one 8-bit
// coverage texture, so a whole screen of labels is drawn from a single texture in one batch. A block of
// full coverage in the corner serves the flat panels, which then share the batch too.
//
// Glyphs are baked at the exact pixel size they are drawn at (crisp labels). When the atlas fills up
// (a label that grows through many sizes in a tween), it is wiped at the start of the next frame and
// refilled with what is on screen.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/Vector3.h"

namespace Engine::Sdl {

class FontAtlas {
public:
    static constexpr int kSize = 1024;        // texels a side
    static constexpr int kMaxPixelSize = 256; // larger text is drawn magnified from this size

    struct Glyph {
        // Quad corners from the pen on the baseline, pixels, y up.
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0; // v0 at the glyph's top
        float advance = 0;                    // pixels
        int glyphIndex = 0;
        bool placed = false; // has pixels in the atlas (false for blanks, or when the atlas is full)
    };
    struct LineMetrics {
        float ascent = 0, descent = 0, lineGap = 0; // pixels; descent is negative
        float LineHeight() const { return ascent - descent + lineGap; }
    };

    FontAtlas();
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    // Reads both faces. A bold face that cannot be read falls back to the regular one (logged); without
    // a regular face nothing can be drawn and this returns false with the reason.
    bool Load(const std::string& regularPath, const std::string& boldPath, std::string& error);
    bool Loaded() const { return faces_[0] != nullptr; }

    // The glyph of `codepoint` at `pixelSize` (1..kMaxPixelSize); characters the face lacks draw as
    // U+FFFD (or '?').
    const Glyph& Find(bool bold, int pixelSize, uint32_t codepoint);
    LineMetrics Metrics(bool bold, int pixelSize) const;
    float Kerning(bool bold, int pixelSize, const Glyph& left, const Glyph& right) const;

    // Texture side: the coverage pixels (row 0 first, kSize x kSize), what changed since the last take,
    // and a generation that changes when the whole atlas was wiped and must be sent again.
    const uint8_t* Pixels() const { return pixels_.data(); }
    struct Dirty {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool Empty() const { return x1 <= x0 || y1 <= y0; }
    };
    Dirty TakeDirty();
    uint64_t Generation() const { return generation_; }
    // Wipes an atlas that filled up during the last frame. Call before laying out a frame.
    void BeginFrame();
    bool Full() const { return full_; }
    size_t GlyphCount() const { return glyphs_.size(); }
    // Texture coordinates inside the full-coverage block.
    Vector2 WhiteUv() const { return {1.5f / kSize, 1.5f / kSize}; }

    // The next code point of UTF-8 text from byte `i` (moved past it); a byte that does not start a
    // well-formed sequence reads as U+FFFD and moves one byte.
    static uint32_t NextCodepoint(std::string_view text, size_t& i);

private:
    struct Face;
    void Wipe();
    bool Place(int w, int h, int& x, int& y);

    std::unique_ptr<Face> faces_[2];
    std::vector<uint8_t> pixels_;
    std::unordered_map<uint64_t, Glyph> glyphs_;
    int shelfX_ = 0, shelfY_ = 0, shelfH_ = 0;
    Dirty dirty_;
    uint64_t generation_ = 1;
    bool full_ = false;
    bool warnedFull_ = false;
};

} // namespace Engine::Sdl
