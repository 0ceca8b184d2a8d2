// The strict UTF-8 reader behind every decoder of the engine and the game.
#include "platform/utf8.h"

namespace platform {

namespace {

bool IsContinuation(uint8_t byte) {
    return (byte & 0xC0U) == 0x80U;
}

// The length a lead byte announces by its bit pattern; 0 for a continuation byte and 0xF8..0xFF. 0xC0,
// 0xC1 and 0xF5..0xF7 announce a length too, but every sequence they start is overlong or too large.
size_t AnnouncedLength(uint8_t lead) {
    if ((lead & 0xE0U) == 0xC0U) {
        return 2;
    }
    if ((lead & 0xF0U) == 0xE0U) {
        return 3;
    }
    if ((lead & 0xF8U) == 0xF0U) {
        return 4;
    }
    return 0;
}

}  // namespace

Utf8Sequence ReadUtf8Sequence(std::string_view text, size_t pos, Utf8Stepping stepping) {
    const auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
    const uint8_t lead = byte(pos);
    if (lead < 0x80) {
        return {lead, 1, 1};
    }
    const size_t length = AnnouncedLength(lead);
    uint32_t code = lead & (0x7FU >> length);  // the payload bits of a 2-, 3- or 4-byte lead
    size_t taken = 1;
    while (taken < length && pos + taken < text.size() && IsContinuation(byte(pos + taken))) {
        code = (code << 6U) | (byte(pos + taken) & 0x3FU);
        ++taken;
    }
    static constexpr uint32_t kLowestOfLength[] = {0, 0, 0x80, 0x800, 0x10000};  // below: overlong
    const bool well_formed = length > 0 && taken == length && code >= kLowestOfLength[length] &&
                             code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
    if (well_formed) {
        return {code, length, length};
    }
    return {0, 0, stepping == Utf8Stepping::Sequence ? taken : 1};
}

std::u32string DecodeUtf8(std::string_view text, Utf8Stepping stepping) {
    std::u32string out;
    out.reserve(text.size());
    for (size_t pos = 0; pos < text.size();) {
        const Utf8Sequence sequence = ReadUtf8Sequence(text, pos, stepping);
        out.push_back(sequence.length == 0 ? kReplacementCharacter : sequence.code);
        pos += sequence.step;
    }
    return out;
}

void AppendUtf8(std::string& out, char32_t code) {
    if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        code = kReplacementCharacter;
    }
    if (code < 0x80) {
        out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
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

std::string EncodeUtf8(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char32_t code : text) {
        AppendUtf8(out, code);
    }
    return out;
}

}  // namespace platform
