// The one UTF-8 reader: tricky sequences under both steppings, and encoding back.
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "platform/utf8.h"

namespace {

using platform::Utf8Stepping;

// "U+0061 U+FFFD" for readable failure messages.
std::string CodeList(std::u32string_view codes) {
    std::string out;
    for (const char32_t code : codes) {
        char text[16];
        std::snprintf(text, sizeof(text), "%sU+%04X", out.empty() ? "" : " ", static_cast<unsigned>(code));
        out += text;
    }
    return out;
}

TEST(Utf8Reader, ReadsTrickySequencesUnderBothSteppings) {
    using namespace std::string_literals;
    constexpr char32_t R = platform::kReplacementCharacter;
    struct Case {
        const char* name;
        std::string bytes;
        std::u32string by_byte;      // Utf8Stepping::Byte
        std::u32string by_sequence;  // Utf8Stepping::Sequence
    };
    const Case cases[] = {
        {"ASCII and NUL", "a\0b"s, {U'a', 0, U'b'}, {U'a', 0, U'b'}},
        {"2-byte", "\xC3\xA9", {0xE9}, {0xE9}},
        {"3-byte", "\xE2\x82\xAC", {0x20AC}, {0x20AC}},
        {"4-byte", "\xF0\x9F\x9A\x80", {0x1F680}, {0x1F680}},
        {"highest code", "\xF4\x8F\xBF\xBF", {0x10FFFF}, {0x10FFFF}},
        {"past U+10FFFF", "\xF4\x90\x80\x80", {R, R, R, R}, {R}},
        {"lead F5", "\xF5\x80\x80\x80", {R, R, R, R}, {R}},
        {"overlong 2-byte '/'", "\xC0\xAF", {R, R}, {R}},
        {"overlong 3-byte '/'", "\xE0\x80\xAF", {R, R, R}, {R}},
        {"overlong 4-byte euro", "\xF0\x82\x82\xAC", {R, R, R, R}, {R}},
        {"high surrogate", "\xED\xA0\x80", {R, R, R}, {R}},
        {"low surrogate", "\xED\xBF\xBF", {R, R, R}, {R}},
        {"cut off at the end", "a\xE2\x82", {U'a', R, R}, {U'a', R}},
        {"cut off by ASCII", "\xF0\x9F\x9Ax", {R, R, R, U'x'}, {R, U'x'}},
        {"cut off by a new lead", "\xF0\x9F\xE2\x82\xAC", {R, R, 0x20AC}, {R, 0x20AC}},
        {"invalid continuation", "\xE2\x28\xA1", {R, U'(', R}, {R, U'(', R}},
        {"lone continuations", "\x80\xBF", {R, R}, {R, R}},
        {"never a lead", "\xFE\xFF", {R, R}, {R, R}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CodeList(platform::DecodeUtf8(c.bytes, Utf8Stepping::Byte)), CodeList(c.by_byte));
        EXPECT_EQ(CodeList(platform::DecodeUtf8(c.bytes, Utf8Stepping::Sequence)), CodeList(c.by_sequence));
        // Only a text that decodes without U+FFFD re-encodes to itself.
        const bool well_formed = c.by_byte.find(R) == std::u32string::npos;
        EXPECT_EQ(platform::EncodeUtf8(c.by_byte) == c.bytes, well_formed);
    }
}

TEST(Utf8Reader, EncodesEveryLengthBoundaryAndReplacesCodesWithoutAForm) {
    const std::u32string boundaries = {0x7F, 0x80, 0x7FF, 0x800, 0xFFFF, 0x10000, 0x10FFFF};
    const std::string bytes = platform::EncodeUtf8(boundaries);
    EXPECT_EQ(bytes, "\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF\xF0\x90\x80\x80\xF4\x8F\xBF\xBF");
    EXPECT_EQ(platform::DecodeUtf8(bytes, Utf8Stepping::Byte), boundaries);
    EXPECT_EQ(platform::EncodeUtf8(std::u32string{0xD800, U'|', 0x110000}), "\xEF\xBF\xBD|\xEF\xBF\xBD");
}

}  // namespace
