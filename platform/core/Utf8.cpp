/*
 * Walks byte strings as UTF-8, as a run of well-formed sequences and single broken bytes. The
 * public functions share one loop: SequenceAt gives the length at the current offset, and 0 means
 * that the byte there is broken and counts as one step. No state is kept between calls.
 */
#include "platform/core/Utf8.h"

namespace Engine::Utf8 {

namespace {

// Length of the well-formed sequence starting at s[i], or 0 if there is none (overlong forms,
// surrogates and values past U+10FFFF included).
size_t SequenceAt(std::string_view s, size_t i) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = byte(i);
    if (c < 0x80) return 1;
    size_t n;
    unsigned char lo = 0x80, hi = 0xBF; // allowed range of the second byte
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        if (c == 0xE0) lo = 0xA0; // overlong
        if (c == 0xED) hi = 0x9F; // surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        if (c == 0xF0) lo = 0x90; // overlong
        if (c == 0xF4) hi = 0x8F; // past U+10FFFF
    } else {
        return 0;
    }
    // A sequence cut off by the end is rejected before the reads below could pass it.
    if (i + n > s.size()) return 0;
    // The narrowed range applies to the second byte alone: E0 80 80 fails here because 80 is below
    // A0.
    if (byte(i + 1) < lo || byte(i + 1) > hi) return 0;
    for (size_t k = 2; k < n; ++k)
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
    return n;
}

} // namespace

bool IsValid(std::string_view s) {
    for (size_t i = 0; i < s.size();) {
        size_t n = SequenceAt(s, i);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

std::string Sanitize(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        size_t n = SequenceAt(s, i);
        if (n == 0) {
            // U+FFFD takes three bytes, so the result can outgrow the space reserved.
            out += "\xEF\xBF\xBD";
            ++i;
        } else {
            out.append(s.substr(i, n));
            i += n;
        }
    }
    return out;
}

size_t CharacterCount(std::string_view s) {
    size_t count = 0;
    for (size_t i = 0; i < s.size(); ++count) {
        size_t n = SequenceAt(s, i);
        i += n ? n : 1;
    }
    return count;
}

std::string Truncate(std::string_view s, size_t characters) {
    size_t i = 0;
    for (size_t count = 0; i < s.size() && count < characters; ++count) {
        size_t n = SequenceAt(s, i);
        // A broken byte uses up one of the characters and is copied as it stands.
        i += n ? n : 1;
    }
    return std::string(s.substr(0, i));
}

} // namespace Engine::Utf8
