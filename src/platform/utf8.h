// The one UTF-8 reader: strict sequences (no overlong forms, surrogates or codes past U+10FFFF), two ways
// of stepping over malformed bytes, and UTF-32 decoding and encoding built on it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// How far a reader steps over malformed bytes; well-formed sequences read the same either way.
enum class Utf8Stepping {
    // One malformed byte at a time, so each becomes its own U+FFFD (the JSON repair, the save escaping).
    Byte,
    // A malformed sequence as a whole: its lead byte and the continuation bytes that follow it, up to the
    // length the lead announces, become one U+FFFD; a stray continuation byte or 0xF8..0xFF stands alone.
    // "\xE2\x82" + "x" is one U+FFFD and "x". The interface's text fields step this way.
    Sequence,
};

struct Utf8Sequence {
    uint32_t code = 0;  // the code point, when well formed
    size_t length = 0;  // bytes of the sequence; 0 when the bytes at the position are malformed
    size_t step = 0;    // bytes to go on by: the length when well formed, else as the stepping says (>= 1)
};

// The sequence starting at `pos` (which must be inside `text`).
Utf8Sequence ReadUtf8Sequence(std::string_view text, size_t pos, Utf8Stepping stepping = Utf8Stepping::Byte);

// Code points of the text; each malformed stretch (as the stepping cuts it) becomes U+FFFD.
std::u32string DecodeUtf8(std::string_view text, Utf8Stepping stepping);
// Surrogates and codes past U+10FFFF, which have no UTF-8 form, are written as U+FFFD.
void AppendUtf8(std::string& out, char32_t code);
std::string EncodeUtf8(std::u32string_view text);

}  // namespace platform
