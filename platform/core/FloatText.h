#pragma once
// Floating-point text both ways, exact: the C++ library's to_chars / from_chars where it has them for
// floating types, else the C library with a round-trip search (the browser build's library has neither).
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <type_traits>

namespace Engine {

// The whole word as a decimal number ("1.5", "-2e3"); no blanks, sign '+' or hexadecimal.
inline bool ParseDouble(std::string_view word, double& out) {
    if (word.empty()) return false;
#if defined(__cpp_lib_to_chars)
    const char* end = word.data() + word.size();
    auto [p, ec] = std::from_chars(word.data(), end, out, std::chars_format::general);
    return ec == std::errc() && p == end;
#else
    if (word.front() == '+') return false;
    for (char c : word)
        if (c == 'x' || c == 'X' || c == ' ' || c == '\t' || c == '\n') return false;
    std::string text(word);
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return end == text.c_str() + text.size();
#endif
}

// The shortest text that reads back to the same value.
template <typename T> std::string ShortestText(T v) {
    static_assert(std::is_floating_point_v<T>);
#if defined(__cpp_lib_to_chars)
    char buf[40];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, end) : std::string();
#else
    char buf[40];
    for (int digits = 1; digits <= 17; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(v));
        if (static_cast<T>(std::strtod(buf, nullptr)) == v) break;
    }
    return buf;
#endif
}

} // namespace Engine
