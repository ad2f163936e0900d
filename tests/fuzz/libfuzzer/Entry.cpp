// libFuzzer's entry for one of the targets in FuzzTargets.h, chosen at build time (FUZZ_TARGET).
#include "tests/fuzz/FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::FUZZ_TARGET(data, size);
    return 0;
}
