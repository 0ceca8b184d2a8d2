// UTF-8 to and from UTF-32 for the text fields; malformed input becomes U+FFFD.
#include "engine/scene/utf8.h"

namespace engine {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Continuation bytes have the form 10xxxxxx.
bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0U) == 0x80U;
}

}  // namespace

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string out;
    // Each pass consumes at least one byte and appends one code point, so this capacity suffices.
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        size_t length = 0;
        char32_t code = 0;
        char32_t lowest = 0;  // smallest code point the length may carry (overlong forms are malformed)
        if (lead < 0x80U) {
            length = 1;
            code = lead;
        } else if ((lead & 0xE0U) == 0xC0U) {
            length = 2;
            code = lead & 0x1FU;
            lowest = 0x80;
        } else if ((lead & 0xF0U) == 0xE0U) {
            length = 3;
            code = lead & 0x0FU;
            lowest = 0x800;
        } else if ((lead & 0xF8U) == 0xF0U) {
            length = 4;
            code = lead & 0x07U;
            lowest = 0x10000;
        } else {
            // A stray continuation byte or a lead of 0xF8 and above costs one byte and gives one
            // replacement.
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        size_t taken = 1;
        // Stops at the first byte that does not continue the sequence, leaving it to be read as a
        // lead: E2 82 41 gives U+FFFD and then "A".
        while (taken < length && i + taken < text.size() &&
               IsContinuation(static_cast<unsigned char>(text[i + taken]))) {
            // Each byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
            code = (code << 6U) | (static_cast<unsigned char>(text[i + taken]) & 0x3FU);
            ++taken;
        }
        // Rejects cut-off sequences, overlong forms such as C0 80, values past the Unicode range
        // and surrogates. A rejected sequence yields a single replacement for all the bytes taken.
        if (taken < length || code < lowest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            out.push_back(kReplacement);
        } else {
            out.push_back(code);
        }
        i += taken;
    }
    return out;
}

std::string EncodeUtf8(std::u32string_view text) {
    std::string out;
    // Exact for ASCII text; anything else makes the string grow.
    out.reserve(text.size());
    for (char32_t code : text) {
        if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            // The replacement then goes through the three-byte branch as EF BF BD.
            code = kReplacement;
        }
        if (code < 0x80) {
            out.push_back(static_cast<char>(code));
        } else if (code < 0x800) {
            // The lead byte carries the high bits: U+00E9 becomes C3 A9.
            out.push_back(static_cast<char>(0xC0U | (code >> 6U)));
            out.push_back(static_cast<char>(0x80U | (code & 0x3FU)));
        } else if (code < 0x10000) {
            out.push_back(static_cast<char>(0xE0U | (code >> 12U)));
            out.push_back(static_cast<char>(0x80U | ((code >> 6U) & 0x3FU)));
            out.push_back(static_cast<char>(0x80U | (code & 0x3FU)));
        } else {
            out.push_back(static_cast<char>(0xF0U | (code >> 18U)));
            out.push_back(static_cast<char>(0x80U | ((code >> 12U) & 0x3FU)));
            out.push_back(static_cast<char>(0x80U | ((code >> 6U) & 0x3FU)));
            out.push_back(static_cast<char>(0x80U | (code & 0x3FU)));
        }
    }
    return out;
}

}  // namespace engine
