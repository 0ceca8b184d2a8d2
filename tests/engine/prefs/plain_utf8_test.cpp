// Which byte strings the store keeps as SQLite text (UTF-8 without NUL) and which as blobs.
#include <string>

#include <gtest/gtest.h>

#include "engine/prefs/sqlite_handle.h"

namespace {

TEST(PlainUtf8, ClassifiesByteStrings) {
    using namespace std::string_literals;
    const std::string long_ascii(100, 'a');
    struct Case {
        std::string bytes;
        bool plain;
    };
    const Case cases[] = {
        {"", true},
        {long_ascii, true},
        {long_ascii + "\xC3\xA9" + long_ascii, true},  // é between fast-path blocks
        {"\xE2\x82\xAC and \xF0\x9F\x9A\x80", true},   // 3- and 4-byte forms
        {"abcdefg\0hijklmn"s, false},                  // NUL inside an 8-byte block
        {long_ascii + "\0"s, false},                   // NUL in the tail
        {"\0"s, false},
        {"\xC3", false},  // truncated sequence
        {long_ascii + "\xE2\x82", false},
        {"\x80 lone continuation", false},
        {"\xC0\xAF", false},          // overlong '/'
        {"\xED\xA0\x80", false},      // surrogate half
        {"\xF4\x90\x80\x80", false},  // past U+10FFFF
        {"\xFF", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(engine::IsPlainUtf8(c.bytes), c.plain) << testing::PrintToString(c.bytes);
    }
}

}  // namespace
