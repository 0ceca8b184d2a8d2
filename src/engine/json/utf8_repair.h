// Finds and replaces malformed UTF-8 so text handed to the JSON writer is always valid.
#pragma once

#include <string>
#include <string_view>

namespace engine {

// True when every byte is below 0x80 (the common case, checked first).
bool IsAscii(std::string_view text);

// True when the text is well-formed UTF-8: shortest forms only, no surrogates, nothing above U+10FFFF.
bool IsValidUtf8(std::string_view text);

// The text with each malformed sequence replaced by U+FFFD; well-formed sequences are kept.
std::string RepairUtf8(std::string_view text);

}  // namespace engine
