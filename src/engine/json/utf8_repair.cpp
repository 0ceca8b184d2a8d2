// UTF-8 validation and repair for the JSON writer.
#include "engine/json/utf8_repair.h"

#include <cstdint>

#include "platform/utf8.h"

namespace engine {

namespace {

// Both UTF-8 walks advance by the length platform::ReadUtf8Sequence reports and treat 0 as
// malformed: validation stops there, repair substitutes U+FFFD and goes on.
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD in UTF-8

}  // namespace

bool IsAscii(std::string_view text) {
    for (const char c : text) {
        // Where char is signed, bytes from 0x80 up are negative and would pass the comparison
        // without the cast.
        if (static_cast<uint8_t>(c) >= 0x80) {
            return false;
        }
    }
    return true;
}

bool IsValidUtf8(std::string_view text) {
    for (size_t pos = 0; pos < text.size();) {
        const size_t length = platform::ReadUtf8Sequence(text, pos).length;
        if (length == 0) {
            return false;
        }
        pos += length;
    }
    return true;
}

std::string RepairUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 8);
    for (size_t pos = 0; pos < text.size();) {
        const size_t length = platform::ReadUtf8Sequence(text, pos).length;
        if (length == 0) {
            out += kReplacement;
            // Skipping a single byte lets a valid sequence right behind it survive; three bad
            // bytes in a row give three replacements.
            ++pos;
        } else {
            out.append(text.substr(pos, length));
            pos += length;
        }
    }
    return out;
}

}  // namespace engine
