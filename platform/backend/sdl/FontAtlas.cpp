/*
 * Packs glyph bitmaps from two TrueType faces into one square coverage image and decodes the UTF-8
 * text that asks for them. Find measures a glyph with stb, has Place reserve a rectangle on the
 * current shelf, draws straight into the pixels and widens the changed rectangle, which TakeDirty
 * later hands over and clears. Before Load, lookups return empty glyphs and zero metrics. When
 * Place finds no room, the next BeginFrame wipes the image, which raises the generation and ends
 * the glyph references given out before.
 */
#include "platform/backend/sdl/FontAtlas.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>

#include "platform/core/Debug.h"

namespace Engine::Sdl {

namespace {
// WhiteUv samples at 1.5 texels, the centre of texel 1, so texels 0 to 2 at least must be full for
// filtering to give full coverage.
constexpr int kWhite = 4;   // texels a side of the full-coverage block at (0, 0)
constexpr int kPadding = 1; // empty texels around each glyph, so linear filtering never bleeds
} // namespace

// stb's info points into data, so the two live and die together, and data must not be resized once
// the font is initialised.
struct FontAtlas::Face {
    std::vector<unsigned char> data; // stb reads the file in place
    stbtt_fontinfo info{};
    int ascent = 0, descent = 0, lineGap = 0; // font units
    // Pixels per font unit, with px as the height of the em square: 32 px on a face of 2048 units
    // per em gives 32 / 2048 = 0.015625.
    float Scale(int px) const { return stbtt_ScaleForMappingEmToPixels(&info, static_cast<float>(px)); }
};

FontAtlas::FontAtlas() : pixels_(static_cast<size_t>(kSize) * kSize, 0) {
    Wipe();
}

// Defined here because unique_ptr needs the complete Face to delete it, and the header only
// declares the name.
FontAtlas::~FontAtlas() = default;

bool FontAtlas::Load(const std::string& regularPath, const std::string& boldPath, std::string& error) {
    auto read = [](const std::string& path, std::string& why) -> std::unique_ptr<Face> {
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            why = "cannot read the font file " + path;
            return nullptr;
        }
        auto face = std::make_unique<Face>();
        in.seekg(0, std::ios::end);
        std::streamoff size = in.tellg();
        in.seekg(0, std::ios::beg);
        if (size > 0 &&
            size < (64 << 20)) { // no face the game uses is near 64 MB; a device file would be endless
            face->data.resize(static_cast<size_t>(size));
            in.read(reinterpret_cast<char*>(face->data.data()), size);
            // A short read empties the data, so the offset below becomes -1 and the file is
            // refused.
            if (!in) face->data.clear();
        }
        int offset = face->data.empty() ? -1 : stbtt_GetFontOffsetForIndex(face->data.data(), 0);
        if (offset < 0 || !stbtt_InitFont(&face->info, face->data.data(), offset)) {
            why = "the font file " + path + " is not a TrueType font";
            return nullptr;
        }
        stbtt_GetFontVMetrics(&face->info, &face->ascent, &face->descent, &face->lineGap);
        return face;
    };
    std::string why;
    faces_[0] = read(regularPath, why);
    if (!faces_[0]) {
        error = why;
        return false;
    }
    faces_[1] = read(boldPath, why);
    if (!faces_[1]) {
        Debug::LogWarning("Fonts: " + why + "; bold labels use the regular face");
        // Read again rather than shared, so that each slot owns its face and Find can pick by the
        // bold flag alone.
        faces_[1] = read(regularPath, why);
    }
    Wipe();
    return true;
}

void FontAtlas::Wipe() {
    std::fill(pixels_.begin(), pixels_.end(), 0);
    for (int y = 0; y < kWhite; ++y)
        for (int x = 0; x < kWhite; ++x)
            pixels_[static_cast<size_t>(y) * kSize + x] = 255;
    glyphs_.clear();
    shelfX_ = kWhite + kPadding;
    shelfY_ = 0;
    shelfH_ = kWhite;
    dirty_ = {0, 0, kSize, kSize};
    ++generation_;
    full_ = false;
}

// The wipe waits for a frame's start because quads already laid out hold texture coordinates into
// the present pixels.
void FontAtlas::BeginFrame() {
    if (full_) Wipe();
}

bool FontAtlas::Place(int w, int h, int& x, int& y) {
    // Shelves: glyphs of one size sit side by side on a row as tall as the tallest of them.
    if (w + kPadding > kSize || h + kPadding > kSize) return false;
    // With shelfX_ at 1000 a glyph 30 wide needs 1000 + 30 + 1 = 1031 texels, more than 1024, so
    // it opens a new shelf below the tallest glyph of this one.
    if (shelfX_ + w + kPadding > kSize) {
        shelfY_ += shelfH_ + kPadding;
        shelfX_ = 0;
        shelfH_ = 0;
    }
    if (shelfY_ + h + kPadding > kSize) return false;
    x = shelfX_;
    y = shelfY_;
    shelfX_ += w + kPadding;
    shelfH_ = std::max(shelfH_, h);
    return true;
}

const FontAtlas::Glyph& FontAtlas::Find(bool bold, int pixelSize, uint32_t codepoint) {
    static const Glyph kNone{};
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    const Face* face = faces_[bold ? 1 : 0].get();
    if (!face) return kNone;
    uint64_t key = (static_cast<uint64_t>(bold) << 40) | (static_cast<uint64_t>(pixelSize) << 32) | codepoint;
    // A glyph that found no room keeps its metrics until the wipe at the next frame.
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
    int index = stbtt_FindGlyphIndex(&face->info, static_cast<int>(codepoint));
    if (index == 0 && codepoint != 0xFFFD && codepoint != '?') {
        // Not in the face: the replacement character, as a broken byte is shown.
        int fallback = stbtt_FindGlyphIndex(&face->info, 0xFFFD);
        index = fallback ? fallback : stbtt_FindGlyphIndex(&face->info, '?');
    }
    float scale = face->Scale(pixelSize);
    Glyph g;
    g.glyphIndex = index;
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&face->info, index, &advance, &bearing);
    g.advance = static_cast<float>(advance) * scale;
    int ix0 = 0, iy0 = 0, ix1 = 0, iy1 = 0;
    // Pixel box around the pen with y down: a glyph 12 above and 3 below the baseline has iy0 =
    // -12 and iy1 = 3, which become y1 = 12 and y0 = -3.
    stbtt_GetGlyphBitmapBox(&face->info, index, scale, scale, &ix0, &iy0, &ix1, &iy1);
    int w = ix1 - ix0, h = iy1 - iy0;
    g.x0 = static_cast<float>(ix0);
    g.x1 = static_cast<float>(ix1);
    g.y0 = static_cast<float>(-iy1); // stb's boxes grow downwards
    g.y1 = static_cast<float>(-iy0);
    int x = 0, y = 0;
    if (w > 0 && h > 0) {
        if (Place(w, h, x, y)) {
            stbtt_MakeGlyphBitmap(&face->info, &pixels_[static_cast<size_t>(y) * kSize + x], w, h, kSize,
                                  scale, scale, index);
            g.placed = true;
            g.u0 = static_cast<float>(x) / kSize;
            g.v0 = static_cast<float>(y) / kSize;
            g.u1 = static_cast<float>(x + w) / kSize;
            g.v1 = static_cast<float>(y + h) / kSize;
            // An empty rectangle is all zeros, and joining with it would stretch the upload to the
            // corner at (0, 0).
            if (dirty_.Empty()) dirty_ = {x, y, x + w, y + h};
            dirty_ = {std::min(dirty_.x0, x), std::min(dirty_.y0, y), std::max(dirty_.x1, x + w),
                      std::max(dirty_.y1, y + h)};
        } else {
            full_ = true;
            if (!warnedFull_) {
                warnedFull_ = true;
                Debug::LogWarning("Fonts: the glyph atlas is full; it is refilled from the next frame");
            }
        }
    }
    return glyphs_[key] = g;
}

FontAtlas::LineMetrics FontAtlas::Metrics(bool bold, int pixelSize) const {
    const Face* face = faces_[bold ? 1 : 0].get();
    if (!face) return {};
    float s = face->Scale(std::clamp(pixelSize, 1, kMaxPixelSize));
    return {static_cast<float>(face->ascent) * s, static_cast<float>(face->descent) * s,
            static_cast<float>(face->lineGap) * s};
}

// Glyph indices belong to one face, so both glyphs must come from Find with the same bold flag.
float FontAtlas::Kerning(bool bold, int pixelSize, const Glyph& left, const Glyph& right) const {
    const Face* face = faces_[bold ? 1 : 0].get();
    if (!face || !left.glyphIndex || !right.glyphIndex) return 0;
    int k = stbtt_GetGlyphKernAdvance(&face->info, left.glyphIndex, right.glyphIndex);
    return static_cast<float>(k) * face->Scale(std::clamp(pixelSize, 1, kMaxPixelSize));
}

FontAtlas::Dirty FontAtlas::TakeDirty() {
    Dirty d = dirty_;
    dirty_ = {};
    return d;
}

// Needs i below the text's size, since the first byte is read unchecked. i moves by at least one
// byte, so a loop over the text ends even when the text is broken.
uint32_t FontAtlas::NextCodepoint(std::string_view s, size_t& i) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = byte(i);
    if (c < 0x80) {
        ++i;
        return c;
    }
    int extra = (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
    if (extra < 0 || i + static_cast<size_t>(extra) >= s.size()) {
        ++i;
        return 0xFFFD;
    }
    // The mask drops the length bits of the lead byte. The bytes E2 82 AC give 0x2, then 0x82,
    // then 0x20AC, the euro sign.
    uint32_t cp = c & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        unsigned char cc = byte(i + static_cast<size_t>(k));
        if ((cc & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (cc & 0x3F);
    }
    // Overlong forms, surrogates and values past Unicode are broken too.
    static constexpr uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    // C0 80 decodes to 0, below the 0x80 that a two-byte form must reach, so it is refused.
    if (cp < kMin[extra] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) {
        ++i;
        return 0xFFFD;
    }
    i += static_cast<size_t>(extra) + 1;
    return cp;
}

} // namespace Engine::Sdl
