/*
 * Checks JSON text by recursive descent without building any value. IsValidJson vets the bytes as
 * UTF-8, then a Reader walks the text once with a single cursor, i_, which every parse step moves
 * forward. Value picks the parser from the first character, and Object and Array call back into it
 * for their contents. A false from any level ends the check, so the cursor is not restored after a
 * failure.
 */
#include "JsonCheck.h"

#include <cctype>

#include "platform/core/Utf8.h"

namespace DriverTest {

namespace {

class Reader {
public:
    explicit Reader(std::string_view s) : s_(s) {}
    bool Document() {
        Blank();
        if (!Value(0)) return false;
        Blank();
        // Anything left after the one value fails, so "{} {}" is refused: the cursor stops at 3 of
        // 5.
        return i_ == s_.size();
    }

private:
    bool Value(int depth) {
        // The outermost value has depth 0, so 201 nested empty arrays pass and 202 fail. The cap
        // bounds the recursion, and so the stack.
        if (depth > 200 || i_ >= s_.size()) return false;
        char c = s_[i_];
        if (c == '{') return Object(depth);
        if (c == '[') return Array(depth);
        if (c == '"') return String();
        if (c == '-' || std::isdigit(static_cast<unsigned char>(c))) return Number();
        return Word("true") || Word("false") || Word("null");
    }
    bool Object(int depth) {
        ++i_;
        Blank();
        if (Eat('}')) return true;
        do {
            Blank();
            if (!String()) return false;
            Blank();
            if (!Eat(':')) return false;
            Blank();
            if (!Value(depth + 1)) return false;
            Blank();
        } while (Eat(','));
        return Eat('}');
    }
    bool Array(int depth) {
        ++i_;
        Blank();
        if (Eat(']')) return true;
        // A comma must be followed by another value, so "[1,]" fails when Value meets the bracket.
        do {
            Blank();
            if (!Value(depth + 1)) return false;
            Blank();
        } while (Eat(','));
        return Eat(']');
    }
    bool String() {
        if (!Eat('"')) return false;
        while (i_ < s_.size()) {
            unsigned char c = static_cast<unsigned char>(s_[i_++]);
            if (c == '"') return true;
            // Raw control characters, a newline among them, must be escaped inside a string.
            if (c < 0x20) return false;
            if (c == '\\') {
                if (i_ >= s_.size()) return false;
                char e = s_[i_++];
                if (e == 'u') {
                    for (int k = 0; k < 4; ++k)
                        if (i_ >= s_.size() || !std::isxdigit(static_cast<unsigned char>(s_[i_++])))
                            return false;
                } else if (std::string_view("\"\\/bfnrt").find(e) == std::string_view::npos) {
                    return false;
                }
            }
        }
        return false;
    }
    bool Number() {
        size_t start = i_;
        Eat('-');
        // A leading zero stands alone: "01" reads as 0 and leaves the 1, which the caller then
        // refuses.
        if (Eat('0')) {
        } else if (!Digits()) {
            return false;
        }
        if (Eat('.') && !Digits()) return false;
        if (i_ < s_.size() && (s_[i_] == 'e' || s_[i_] == 'E')) {
            ++i_;
            // At most one sign is taken, so "1e+-5" fails for want of digits.
            if (!Eat('+')) Eat('-');
            if (!Digits()) return false;
        }
        return i_ > start;
    }
    bool Digits() {
        size_t start = i_;
        while (i_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[i_])))
            ++i_;
        return i_ > start;
    }
    bool Word(std::string_view w) {
        // substr throws if the start is past the end; Value has already checked that i_ is inside
        // the text.
        if (s_.substr(i_, w.size()) != w) return false;
        i_ += w.size();
        return true;
    }
    bool Eat(char c) {
        if (i_ < s_.size() && s_[i_] == c) {
            ++i_;
            return true;
        }
        return false;
    }
    void Blank() {
        while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t' || s_[i_] == '\n' || s_[i_] == '\r'))
            ++i_;
    }

    std::string_view s_;
    size_t i_ = 0;
};

} // namespace

bool IsValidJson(std::string_view text) {
    return Engine::Utf8::IsValid(text) && Reader(text).Document();
}

} // namespace DriverTest
