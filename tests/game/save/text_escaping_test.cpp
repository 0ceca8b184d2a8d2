// Escaping of player-typed names: non-ASCII to \uXXXX and back, with malformed escapes left alone.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "game/save/text_escaping.h"

namespace starhold {
namespace {

TEST(MyToolsTest, EncodesEveryNonAsciiUnitAsFourLowerCaseHexDigits) {
    struct Case {
        std::string typed;
        std::string encoded;
    };
    const Case cases[] = {
        {"T\xC3\xA9rre", "T\\u00e9rre"},
        {"\xD0\x9C\xD0\xB8\xD1\x80", "\\u041c\\u0438\\u0440"},  // Cyrillic
        {"\xE2\x82\xAC"
         "5",
         "\\u20ac5"},
        {"\xF0\x9F\x9A\x80", "\\ud83d\\ude80"},  // beyond U+FFFF: its two surrogate units
        {"plain \\u0041", "plain \\u0041"},      // ASCII, backslashes included, is copied
        {"bad\xFF", "bad\\ufffd"},               // malformed UTF-8 counts as U+FFFD
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MyTools::EncodeNonAsciiCharacters(c.typed), c.encoded) << c.encoded;
    }
}

TEST(MyToolsTest, DecodesEscapesOfEitherCaseAndLeavesMalformedOnesAlone) {
    struct Case {
        std::string stored;
        std::string shown;
    };
    const Case cases[] = {
        {"T\\u00e9rre", "T\xC3\xA9rre"},
        {"T\\u00E9rre", "T\xC3\xA9rre"},
        {"\\u0041", "A"},  // typed by the player as an escape
        {"\\ud83d\\ude80", "\xF0\x9F\x9A\x80"},
        {"x\\u12", "x\\u12"},  // fewer than four hex digits
        {"\\u12g4", "\\u12g4"},
        {"\\U00e9", "\\U00e9"},
        {"\\\\u0041", "\\A"},      // every backslash-u counts, even after another backslash
        {"\\ud83d!", "\\ud83d!"},  // a lone surrogate has no UTF-8 form
        {"\\ude80\\u0042", "\\ude80B"},
        {"ends with \\", "ends with \\"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MyTools::DecodeEncodedNonAsciiCharacters(c.stored), c.shown) << c.stored;
    }
}

TEST(MyToolsTest, MissingOrEmptyValuesGiveNone) {
    EXPECT_EQ(MyTools::EncodeNonAsciiCharacters(std::nullopt), std::nullopt);
    EXPECT_EQ(MyTools::EncodeNonAsciiCharacters(""), std::nullopt);
    EXPECT_EQ(MyTools::DecodeEncodedNonAsciiCharacters(std::nullopt), std::nullopt);
    EXPECT_EQ(MyTools::DecodeEncodedNonAsciiCharacters(""), std::nullopt);
}

TEST(MyToolsTest, EncodedNamesDecodeToWhatWasTyped) {
    const std::string names[] = {"Nouvelle T\xC3\xA9rre", "\xE6\x98\x9F\xE8\x88\xB0 7",
                                 "\xF0\x9F\x8C\x8D Home"};
    for (const std::string& name : names) {
        const std::optional<std::string> encoded = MyTools::EncodeNonAsciiCharacters(name);
        ASSERT_TRUE(encoded.has_value());
        EXPECT_EQ(MyTools::DecodeEncodedNonAsciiCharacters(*encoded), name);
    }
}

}  // namespace
}  // namespace starhold
