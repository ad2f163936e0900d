#pragma once
// A label. The text is UTF-8 (names and words in any language a child may type); the renderer
// shapes it, this only holds what to draw.
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/core/Utf8.h"
#include "platform/ui/Graphic.h"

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

    // ---- UTF-8 helpers, kept here for the callers that know them as the label's
    static bool IsValidUtf8(std::string_view s) { return Utf8::IsValid(s); }
    static std::string SanitizeUtf8(std::string_view s) { return Utf8::Sanitize(s); }
    static size_t CharacterCount(std::string_view s) { return Utf8::CharacterCount(s); }
    static std::string Truncate(std::string_view s, size_t characters) {
        return Utf8::Truncate(s, characters);
    }
};

} // namespace Engine
