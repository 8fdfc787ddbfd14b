// libFuzzer's entry point for one target; HR_FUZZ_TARGET names its body in FuzzTargets.h.
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    hr::fuzz::HR_FUZZ_TARGET(data, size);
    return 0;
}
