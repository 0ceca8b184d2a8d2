// Reading one UTF-8 sequence strictly: overlong forms, surrogates and codes above U+10FFFF are malformed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace platform {

struct Utf8Sequence {
    uint32_t code = 0;  // the code point, when well formed
    size_t length = 0;  // bytes of the sequence; 0 when the bytes at the position are malformed
};

// The sequence starting at `pos` (which must be inside `text`).
Utf8Sequence ReadUtf8Sequence(std::string_view text, size_t pos);

}  // namespace platform
