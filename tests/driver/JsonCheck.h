#pragma once
// A strict JSON reader for tests: true when `text` is exactly one well-formed JSON value in valid UTF-8.
#include <string_view>

namespace DriverTest {

bool IsValidJson(std::string_view text);

} // namespace DriverTest
