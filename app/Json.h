#pragma once
// Just enough JSON writing for the automation driver's one-line answers. Numbers are written exactly
// (integers as integers, fractions in their shortest round-trip form) and texts are made well-formed
// UTF-8 first, so every answer reads back as valid JSON.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/core/FloatText.h"
#include "platform/core/Utf8.h"

namespace App {

inline std::string JsonString(std::string_view raw) {
    // A typed name or a file may hold broken UTF-8; each broken byte becomes U+FFFD.
    std::string s = Engine::Utf8::IsValid(raw) ? std::string(raw) : Engine::Utf8::Sanitize(raw);
    std::string out = "\"";
    for (unsigned char c : s) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (c < 0x20 || c == 0x7f) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", c);
                out += buf;
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    return out + "\"";
}

// Integers print as integers; floating values that hold a whole number (below 2^53) do too, others in
// the shortest form that reads back to the same float or double. Not finite: null.
template <typename T> std::string JsonNumber(T v) {
    static_assert(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>);
    if constexpr (std::is_integral_v<T>) {
        return std::to_string(v);
    } else {
        if (!std::isfinite(v)) return "null";
        if (v == std::trunc(v) && std::fabs(static_cast<double>(v)) < 9007199254740992.0)
            return std::to_string(static_cast<long long>(v)); // -0 prints as 0
        std::string text = Engine::ShortestText(v);
        return text.empty() ? "null" : text;
    }
}

// Builds {"a":1,"b":"x"} field by field; values are already JSON.
class JsonObject {
public:
    JsonObject& Raw(std::string_view key, const std::string& json) {
        if (!body_.empty()) body_ += ",";
        body_ += JsonString(key) + ":" + json;
        return *this;
    }
    JsonObject& Str(std::string_view key, std::string_view v) { return Raw(key, JsonString(v)); }
    template <typename T> JsonObject& Num(std::string_view key, T v) { return Raw(key, JsonNumber(v)); }
    JsonObject& Bool(std::string_view key, bool v) { return Raw(key, v ? "true" : "false"); }
    std::string Build() const { return "{" + body_ + "}"; }
    bool Empty() const { return body_.empty(); }

private:
    std::string body_;
};

} // namespace App
