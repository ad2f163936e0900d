#pragma once
// UTF-8 checks shared by labels, input fields and the input layer: what is drawn or stored is always
// well formed.
#include <cstddef>
#include <string>
#include <string_view>

namespace Engine::Utf8 {

bool IsValid(std::string_view s);
// Each byte that does not start a well-formed sequence becomes U+FFFD.
std::string Sanitize(std::string_view s);
// Characters (code points), not bytes. Counts each broken byte as one.
size_t CharacterCount(std::string_view s);
// At most `characters` code points, cut on a character boundary.
std::string Truncate(std::string_view s, size_t characters);

} // namespace Engine::Utf8
