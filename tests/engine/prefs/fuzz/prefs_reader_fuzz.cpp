// libFuzzer target: arbitrary bytes as a store file, through the store's schema check and value reader.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "store_image_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    test_support::ReadStoreImage(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
