#pragma once
// One entry point per piece that reads outside input. Each takes any bytes, must not crash, hang or
// leak, and checks what must hold of its answer (a failed check aborts, so a fuzzer sees it). Run over
// the corpus in tests/fuzz/corpus by the normal tests, and by libFuzzer where clang builds them
// (GAME_FUZZ=ON, see README).
#include <cstddef>
#include <cstdint>

namespace Fuzz {

// A driver command line: the tokenizer, the command check and the number reader.
void DriverLine(const uint8_t* data, size_t size);
// settings.ini text.
void SettingsText(const uint8_t* data, size_t size);
// An address a link button would open.
void Address(const uint8_t* data, size_t size);
// A store file as found on disk: opened, read back and written once.
void StoreFile(const uint8_t* data, size_t size);

} // namespace Fuzz
