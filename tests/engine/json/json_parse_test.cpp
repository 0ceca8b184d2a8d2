// The RapidJSON parser and the read-only value view: kinds, lookups, errors and damaged texts.
#include <gtest/gtest.h>

#include <string>

#include "engine/json/rapidjson_codec.h"

namespace {

using platform::JsonType;

// Feeds literal texts to the codec and reads the results through JsonValue. A good text gives a
// document whose root is walked with Find, At, KeyAt and ValueAt; a bad one gives a null document
// and an error message with an offset. Lookups that miss, or that ask for the wrong kind, return
// missing values or empty defaults, so calls can be chained without a check at each step. The last
// test covers the nesting limit.
class JsonParseTest : public ::testing::Test {
  protected:
    platform::JsonParseResult Parse(std::string_view text) { return codec_.Parse(text); }

    engine::RapidJsonCodec codec_;
};

TEST_F(JsonParseTest, ReportsTheKindOfEachValue) {
    struct Case {
        const char* text;
        JsonType type;
    };
    // The kind follows the spelling as well as the value: 1.0 and 1e2 are whole but count as
    // Number, while the lowest int64 is still an Integer.
    const Case cases[] = {
        {"5", JsonType::Integer},
        {"-9223372036854775808", JsonType::Integer},
        {"9223372036854775808", JsonType::Number},  // beyond int64
        {"1.0", JsonType::Number},
        {"1e2", JsonType::Number},
        {"true", JsonType::Bool},
        {"null", JsonType::Null},
        {R"("s")", JsonType::String},
        {"[]", JsonType::Array},
        {"{}", JsonType::Object},
    };
    for (const Case& c : cases) {
        const platform::JsonParseResult parsed = Parse(c.text);
        ASSERT_NE(parsed.document, nullptr) << c.text;
        EXPECT_EQ(parsed.document->Root().Type(), c.type) << c.text;
    }
}

TEST_F(JsonParseTest, ViewsMembersElementsAndScalars) {
    const platform::JsonParseResult parsed =
        Parse(R"({"i":-7,"d":2.5,"s":"caf\u00e9\u0000x","a":[1,"two",[3]],"b":true,"i":8})");
    ASSERT_NE(parsed.document, nullptr) << parsed.error;
    const platform::JsonValue root = parsed.document->Root();
    // Both members named "i" are counted, so a repeated name is kept in the document and Find has
    // to choose between them.
    ASSERT_EQ(root.Size(), 6U);
    EXPECT_EQ(root.KeyAt(1), "d");
    EXPECT_EQ(root.ValueAt(1).AsDouble(), 2.5);
    EXPECT_EQ(root.Find("i").AsInt64(), -7);  // the first of two members of one name
    EXPECT_EQ(root.Find("i").AsDouble(), -7.0);
    // The length is given because the string holds a NUL, where construction from a plain literal
    // would stop. The 7 bytes are c, a, f, two for the accented letter, the NUL and x.
    EXPECT_EQ(root.Find("s").AsString(), std::string("caf\xC3\xA9\0x", 7));
    EXPECT_TRUE(root.Find("b").AsBool());
    const platform::JsonValue array = root.Find("a");
    ASSERT_EQ(array.Size(), 3U);
    EXPECT_EQ(array.At(1).AsString(), "two");
    EXPECT_EQ(array.At(2).At(0).AsInt64(), 3);
    EXPECT_FALSE(array.At(3).Exists());
    EXPECT_FALSE(root.Find("missing").Exists());
    EXPECT_EQ(root.Find("missing").Type(), JsonType::Missing);
}

TEST_F(JsonParseTest, AskingAValueForAnotherKindGivesEmptyAnswers) {
    const platform::JsonParseResult parsed = Parse(R"({"n":1.5,"s":"x","a":[1]})");
    ASSERT_NE(parsed.document, nullptr);
    const platform::JsonValue root = parsed.document->Root();
    // The last entry is itself a missing value, so the loop also proves that lookups on a missing
    // value give further missing values.
    const platform::JsonValue values[] = {root.Find("n"), root.Find("s"), root.Find("a"), root.Find("none")};
    for (const platform::JsonValue& value : values) {
        EXPECT_FALSE(value.Find("x").Exists());
        EXPECT_EQ(value.KeyAt(0), "");
        EXPECT_FALSE(value.ValueAt(0).Exists());
        EXPECT_FALSE(value.AsBool());
    }
    EXPECT_EQ(root.Find("n").AsInt64(), 0);  // not an integer
    EXPECT_EQ(root.Find("n").Size(), 0U);
    EXPECT_EQ(root.Find("s").AsDouble(), 0.0);
    EXPECT_EQ(root.Find("a").AsString(), "");
    EXPECT_FALSE(root.At(0).Exists());  // objects have no elements
    EXPECT_FALSE(root.Find("a").At(5).Exists());
}

TEST_F(JsonParseTest, MalformedTextsGiveAnErrorWithItsOffset) {
    // The two strings with explicit lengths carry a NUL in the middle. A parser that took it for
    // the end of the text would accept the first one as a plain "{}".
    const std::string cases[] = {
        "",
        "{",
        R"({"a":})",
        "[1,]",
        "{} x",
        "NaN",
        R"({"a":1,})",
        "{'a':1}",
        "[1] // note",
        std::string("{}\0{}", 5),
        std::string("[\"a\0b\"]", 7),
        "\"unterminated",
    };
    for (const std::string& text : cases) {
        const platform::JsonParseResult parsed = Parse(text);
        EXPECT_EQ(parsed.document, nullptr) << text;
        EXPECT_NE(parsed.error.find("offset"), std::string::npos) << text << ": " << parsed.error;
    }
    // Offsets count from 0: the closing brace, where a value should start, is the sixth character.
    EXPECT_EQ(Parse(R"({"a":})").error, "Invalid value. at offset 5");
}

TEST_F(JsonParseTest, NestingIsLimitedSoADamagedTextCannotExhaustTheStack) {
    const auto nested = [](size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    const platform::JsonParseResult deepest = Parse(nested(256));
    ASSERT_NE(deepest.document, nullptr) << deepest.error;
    platform::JsonValue value = deepest.document->Root();
    // Starts at 1 because the root array is a level itself. Each array holds one child except the
    // innermost, whose size of 0 ends the loop.
    size_t depth = 1;
    while (value.Size() == 1) {
        value = value.At(0);
        ++depth;
    }
    EXPECT_EQ(depth, 256U);

    // These objects are opened but not closed. The expected message is the one about depth, so the
    // limit must strike long before the parser reaches the end of the text.
    std::string objects;
    for (int i = 0; i < 300000; ++i) {
        objects += R"({"a":)";
    }
    for (const std::string& text : {nested(257), std::string(1000000, '['), objects}) {
        const platform::JsonParseResult parsed = Parse(text);
        EXPECT_EQ(parsed.document, nullptr);
        // A result of 0 from rfind with position 0 means that the error starts with this text; the
        // offset after it differs between the cases.
        EXPECT_EQ(parsed.error.rfind("nesting deeper than 256 levels at offset ", 0), 0U) << parsed.error;
    }
}

}  // namespace
