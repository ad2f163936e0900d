#pragma once
// A label. The text is UTF-8 (names and words in any language a child may type); the renderer
// shapes it, this only holds what to draw.
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/Graphic.h"

namespace Engine {

enum class TextAnchor {
    // clang-format off
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
    // clang-format on
};

class Text : public Graphic {
public:
    Text() { color = Color::Rgb255(50, 50, 50); } // dark grey reads on the light panels the game uses

    std::string text;
    int fontSize = 14; // reference units
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool bold = false;

    // ---- UTF-8 helpers, shared by input fields and the input layer
    static bool IsValidUtf8(std::string_view s);
    // Each byte that does not start a well-formed sequence becomes U+FFFD, so what is drawn or stored
    // is always valid.
    static std::string SanitizeUtf8(std::string_view s);
    // Characters (code points), not bytes. Counts each broken byte as one.
    static size_t CharacterCount(std::string_view s);
    // At most `characters` code points, cut on a character boundary.
    static std::string Truncate(std::string_view s, size_t characters);
};

} // namespace Engine
