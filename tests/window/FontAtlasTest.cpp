// The glyph atlas: reading UTF-8, finding glyphs, and what happens when fonts are missing or the
// atlas fills up.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/backend/sdl/FontAtlas.h"
#include "platform/core/Debug.h"

namespace {

using Engine::Sdl::FontAtlas;

// NextCodepoint moves `i` forward itself, so the loop has no step of its own. It ends only because
// each call takes at least one byte, broken input included.
std::vector<uint32_t> Decode(const std::string& s) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < s.size();)
        out.push_back(FontAtlas::NextCodepoint(s, i));
    return out;
}

TEST(FontAtlasUtf8, WellFormedAndBrokenSequences) {
    struct Case {
        std::string bytes;
        std::vector<uint32_t> codepoints;
    };
    // A two-byte example: C3 B7 keeps the low five bits of the first byte (3) and the low six of
    // the second (0x37), so 3 * 64 + 0x37 = 0xF7. In the broken rows one replacement mark stands
    // for one byte, and reading goes on at the very next byte.
    const Case cases[] = {
        {"Ab", {'A', 'b'}},
        {"\xC3\xB7", {0xF7}},            // ÷
        {"\xE2\x82\xAC", {0x20AC}},      // €
        {"\xF0\x9F\x98\x80", {0x1F600}}, // an emoji, four bytes
        {"\xFF"
         "a",
         {0xFFFD, 'a'}},    // a byte that starts nothing
        {"\xC3", {0xFFFD}}, // cut off at the end
        {"\xE2\x82"
         "A",
         {0xFFFD, 0xFFFD, 'A'}},                    // cut off before a letter: each stray byte on its own
        {"\xC0\xAF", {0xFFFD, 0xFFFD}},             // overlong '/'
        {"\xED\xA0\x80", {0xFFFD, 0xFFFD, 0xFFFD}}, // a lone surrogate
        {"\xF4\x90\x80\x80", {0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD}}, // past U+10FFFF
    };
    for (const Case& c : cases)
        EXPECT_EQ(Decode(c.bytes), c.codepoints) << "bytes of length " << c.bytes.size();
}

TEST(FontAtlasGlyphs, SameGlyphOnceMissingOnesShowTheReplacementMark) {
    FontAtlas font;
    std::string error;
    ASSERT_TRUE(font.Load("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                          "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", error))
        << error;
    // The reference is still read after more glyphs have been added below, so entries must not
    // move as the atlas grows.
    const FontAtlas::Glyph& a = font.Find(false, 32, 'A');
    EXPECT_TRUE(a.placed);
    EXPECT_GT(a.advance, 10);
    size_t count = font.GlyphCount();
    // Comparing addresses shows that the second lookup returns the stored entry, not an equal
    // copy.
    EXPECT_EQ(&font.Find(false, 32, 'A'), &a);
    EXPECT_EQ(font.GlyphCount(), count);
    EXPECT_NE(font.Find(true, 32, 'A').advance, 0) << "bold is its own face";
    // 1.8 and not 2 leaves room for rounding to whole pixels.
    EXPECT_GT(font.Find(false, 64, 'A').y1, a.y1 * 1.8f) << "twice the size, twice as tall";
    const FontAtlas::Glyph& missing = font.Find(false, 32, 0x10FFFD); // a private-use point no font draws
    const FontAtlas::Glyph& mark = font.Find(false, 32, 0xFFFD);
    // The glyph index is compared, not the address, so the two codepoints may have entries of
    // their own.
    EXPECT_EQ(missing.glyphIndex, mark.glyphIndex);
    EXPECT_FALSE(font.Find(false, 32, ' ').placed) << "a space has no pixels, only an advance";
}

TEST(FontAtlasGlyphs, AFullAtlasIsWipedAtTheNextFrameAndSaysSoOnce) {
    // Has to exist before the atlas fills, or the message counted at the end would be missed.
    Engine::ScopedLogCapture cap;
    FontAtlas font;
    std::string error;
    ASSERT_TRUE(font.Load("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                          "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", error));
    uint64_t generation = font.Generation();
    // A label growing through every size of a long tween.
    for (int size = 100; size <= 256 && !font.Full(); ++size)
        for (char c = 'A'; c <= 'Z'; ++c)
            font.Find(true, size, static_cast<uint32_t>(c));
    ASSERT_TRUE(font.Full());
    const FontAtlas::Glyph& late = font.Find(true, 250, 'W');
    EXPECT_GT(late.advance, 0) << "still measured, so the layout holds";
    // Find leaves a full atlas as it is; the room is made here, between frames.
    font.BeginFrame();
    EXPECT_FALSE(font.Full());
    EXPECT_NE(font.Generation(), generation) << "the texture is sent again whole";
    EXPECT_TRUE(font.Find(true, 250, 'W').placed);
    // Filled a second time to show that the message is given once for the atlas, not once for each
    // wipe.
    for (int size = 100; size <= 256 && !font.Full(); ++size)
        for (char c = 'A'; c <= 'Z'; ++c)
            font.Find(true, size, static_cast<uint32_t>(c));
    EXPECT_EQ(cap->Count("glyph atlas is full"), 1u);
}

TEST(FontAtlasFiles, MissingFacesAreReportedAndBoldFallsBack) {
    Engine::ScopedLogCapture cap;
    FontAtlas none;
    std::string error;
    EXPECT_FALSE(none.Load("/no/such/font.ttf", "/no/such/bold.ttf", error));
    EXPECT_NE(error.find("/no/such/font.ttf"), std::string::npos) << error;
    EXPECT_FALSE(none.Loaded());
    EXPECT_EQ(none.Find(false, 20, 'A').advance, 0) << "nothing to draw, and no crash";

    std::string text = ::testing::TempDir() + "/not-a-font.ttf";
    // The stream is a temporary that closes at the end of this statement, so the words are in the
    // file before Load reads it.
    std::ofstream(text) << "plain words, not outlines\n";
    FontAtlas notAFont;
    EXPECT_FALSE(notAFont.Load(text, text, error));
    // `error` still held the message of the first failed Load, so this also shows that it is
    // replaced.
    EXPECT_NE(error.find("not a TrueType font"), std::string::npos) << error;

    FontAtlas regularOnly;
    // Only the regular face is required: a missing bold one gives a warning, and Load still
    // succeeds.
    EXPECT_TRUE(
        regularOnly.Load("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "/no/such/bold.ttf", error));
    EXPECT_TRUE(cap->Contains("bold labels use the regular face"));
    EXPECT_GT(regularOnly.Find(true, 20, 'A').advance, 0);
}

} // namespace
