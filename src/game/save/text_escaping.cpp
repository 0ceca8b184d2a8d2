// \uXXXX escaping of non-ASCII text, between UTF-8 strings and UTF-16 code units.
#include "game/save/text_escaping.h"

#include <cstdint>

#include "platform/utf8.h"

#include "game/core/safeguards.h"

namespace starhold {

namespace {

constexpr uint32_t kReplacementCharacter = 0xFFFD;

// Decodes the UTF-8 sequence at pos and advances pos; a malformed byte gives U+FFFD and advances by one.
uint32_t NextCodePoint(std::string_view text, size_t& pos) {
    const platform::Utf8Sequence sequence = platform::ReadUtf8Sequence(text, pos);
    if (sequence.length == 0) {
        // The encoding loop moves its position only through this function, so it must advance even
        // here or the loop would not end.
        ++pos;
        return kReplacementCharacter;
    }
    pos += sequence.length;
    return sequence.code;
}

// The lead byte holds the top bits and each following byte six more. U+00E9 takes the two-byte
// branch: 0xC0 | 3 gives C3, and 0x80 | 0x29 gives A9.
void AppendUtf8(std::string& out, uint32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0U | (code >> 6U));
        out += static_cast<char>(0x80U | (code & 0x3FU));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0U | (code >> 12U));
        out += static_cast<char>(0x80U | ((code >> 6U) & 0x3FU));
        out += static_cast<char>(0x80U | (code & 0x3FU));
    } else {
        out += static_cast<char>(0xF0U | (code >> 18U));
        out += static_cast<char>(0x80U | ((code >> 12U) & 0x3FU));
        out += static_cast<char>(0x80U | ((code >> 6U) & 0x3FU));
        out += static_cast<char>(0x80U | (code & 0x3FU));
    }
}

void AppendEscape(std::string& out, uint32_t unit) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4) {
        out += kHex[(unit >> static_cast<unsigned>(shift)) & 0xFU];
    }
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// The unit of a "\uXXXX" escape at pos, or none when the text there is not one.
std::optional<uint32_t> EscapeAt(std::string_view text, size_t pos) {
    // The length test comes first so that the indexing stays within the text; it also turns away a
    // position past the end.
    if (pos + 6 > text.size() || text[pos] != '\\' || text[pos + 1] != 'u') {
        return std::nullopt;
    }
    uint32_t unit = 0;
    for (size_t i = pos + 2; i < pos + 6; ++i) {
        const int digit = HexValue(text[i]);
        if (digit < 0) {
            return std::nullopt;
        }
        unit = (unit << 4U) | static_cast<uint32_t>(digit);
    }
    return unit;
}

bool IsHighSurrogate(uint32_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool IsLowSurrogate(uint32_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

}  // namespace

std::optional<std::string> MyTools::EncodeNonAsciiCharacters(std::optional<std::string_view> value) {
    if (!value || value->empty()) {
        return std::nullopt;
    }
    const std::string_view text = *value;
    std::string out;
    out.reserve(text.size());
    for (size_t pos = 0; pos < text.size();) {
        const uint32_t code = NextCodePoint(text, pos);
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x10000) {
            AppendEscape(out, code);
        } else {
            const uint32_t offset = code - 0x10000;
            AppendEscape(out, 0xD800 + (offset >> 10U));
            AppendEscape(out, 0xDC00 + (offset & 0x3FFU));
        }
    }
    return out;
}

std::optional<std::string> MyTools::DecodeEncodedNonAsciiCharacters(std::optional<std::string_view> value) {
    if (!value || value->empty()) {
        return std::nullopt;
    }
    const std::string_view text = *value;
    std::string out;
    out.reserve(text.size());
    for (size_t pos = 0; pos < text.size();) {
        const std::optional<uint32_t> unit = EscapeAt(text, pos);
        if (!unit) {
            out += text[pos];
            ++pos;
            continue;
        }
        if (IsHighSurrogate(*unit)) {
            const std::optional<uint32_t> low = EscapeAt(text, pos + 6);
            if (low && IsLowSurrogate(*low)) {
                AppendUtf8(out, 0x10000 + ((*unit - 0xD800) << 10U) + (*low - 0xDC00));
                pos += 12;
                continue;
            }
        }
        // A high unit gets here only without a low one after it. Just its own six characters are
        // copied, so an escape that follows is still decoded by itself.
        if (IsHighSurrogate(*unit) || IsLowSurrogate(*unit)) {
            out.append(text.substr(pos, 6));
        } else {
            AppendUtf8(out, *unit);
        }
        pos += 6;
    }
    return out;
}

}  // namespace starhold
