// libFuzzer entry of the profile text fuzzer: every input is the text of a stored profile.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "profile_text_target.h"

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    starhold::fuzz::PrepareProfileWorld();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> broken = starhold::fuzz::ReadProfileText(text);
    for (const std::string& line : broken) {
        std::fprintf(stderr, "profile text check failed: %s\n", line.c_str());
    }
    if (!broken.empty()) {
        std::abort();  // libFuzzer keeps the input as a crash
    }
    return 0;
}
