#pragma once
// Just enough JSON writing for the automation driver's one-line answers.
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>

namespace App {

inline std::string JsonString(std::string_view s) {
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
            if (c < 0x20) {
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

inline std::string JsonNumber(double v) {
    if (!std::isfinite(v)) return "null";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.7g", v);
    return buf;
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
    JsonObject& Num(std::string_view key, double v) { return Raw(key, JsonNumber(v)); }
    JsonObject& Bool(std::string_view key, bool v) { return Raw(key, v ? "true" : "false"); }
    std::string Build() const { return "{" + body_ + "}"; }
    bool Empty() const { return body_.empty(); }

private:
    std::string body_;
};

} // namespace App
