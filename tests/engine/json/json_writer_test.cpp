// The RapidJSON writer: compact ASCII text, escapes, repaired UTF-8 and numbers that read back exactly.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "engine/json/rapidjson_codec.h"

namespace {

class JsonWriterTest : public ::testing::Test {
  protected:
    engine::RapidJsonCodec codec_;
    std::unique_ptr<platform::JsonWriter> out_ = codec_.NewWriter();

    std::string StringText(std::string_view value) {
        out_->String(value);
        return out_->TakeText();
    }
};

TEST_F(JsonWriterTest, WritesCompactNestedValues) {
    out_->StartObject();
    out_->Key("a");
    out_->Int64(1);
    out_->Key("b");
    out_->StartArray();
    out_->Bool(true);
    out_->Bool(false);
    out_->Null();
    out_->Int64(std::numeric_limits<int64_t>::min());
    out_->EndArray();
    out_->Key("c");
    out_->String("q\"b\\n\n\x01");
    out_->Key("e");
    out_->StartObject();
    out_->EndObject();
    out_->EndObject();
    EXPECT_EQ(out_->TakeText(),
              R"({"a":1,"b":[true,false,null,-9223372036854775808],"c":"q\"b\\n\n\u0001","e":{}})");

    // The writer starts over after TakeText.
    out_->StartArray();
    out_->EndArray();
    EXPECT_EQ(out_->TakeText(), "[]");
}

TEST_F(JsonWriterTest, EscapesNonAsciiAndRepairsMalformedUtf8) {
    struct Case {
        std::string input;
        std::string text;
    };
    const Case cases[] = {
        {"caf\xC3\xA9", R"("caf\u00E9")"},
        {"\xF0\x9F\x98\x80", R"("\uD83D\uDE00")"},  // beyond U+FFFF: a surrogate pair
        {"a\xFF"
         "b",
         R"("a\uFFFDb")"},                            // a byte that never starts UTF-8
        {"\xC0\xAF", R"("\uFFFD\uFFFD")"},            // overlong form of '/'
        {"\xE2\x82", R"("\uFFFD\uFFFD")"},            // cut-off sequence
        {"\xED\xA0\x80", R"("\uFFFD\uFFFD\uFFFD")"},  // a surrogate encoded directly
        {std::string("a\0b", 3), R"("a\u0000b")"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StringText(c.input), c.text) << c.text;
    }
    out_->StartObject();
    out_->Key("n\xC3\xA4me");
    out_->Int64(1);
    out_->EndObject();
    EXPECT_EQ(out_->TakeText(), R"({"n\u00E4me":1})");
}

// A number written and parsed again, as the double the parser gives.
double Reread(engine::RapidJsonCodec& codec, const std::string& text) {
    const platform::JsonParseResult parsed = codec.Parse(text);
    EXPECT_NE(parsed.document, nullptr) << text << ": " << parsed.error;
    return parsed.document != nullptr ? parsed.document->Root().AsDouble() : std::nan("");
}

TEST_F(JsonWriterTest, FloatsReadBackToTheSameFloat) {
    const float cases[] = {0.1F,    12.5F,  -3.25F,      1e-30F,      FLT_MAX, -FLT_MAX,
                           FLT_MIN, 1e-45F, 123456.789F, 16777217.0F, 3.0F,    7.038531e-26F};
    for (const float value : cases) {
        out_->Float(value);
        const std::string text = out_->TakeText();
        EXPECT_EQ(static_cast<float>(Reread(codec_, text)), value) << text;
    }
    // Short forms where they are exact; 7.038531e-26 reads back through a double as its neighbour, so it
    // needs the longer form.
    out_->Float(0.1F);
    EXPECT_EQ(out_->TakeText(), "0.1");
    out_->Float(12.5F);
    EXPECT_EQ(out_->TakeText(), "12.5");
    out_->Float(7.038531e-26F);
    EXPECT_NE(out_->TakeText(), "7.038531e-26");
}

TEST_F(JsonWriterTest, DoublesAreWrittenShortestAndNonFiniteNumbersBecomeZero) {
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {{0.1, "0.1"},      {1.0 / 3.0, "0.3333333333333333"},
                          {1e300, "1e+300"}, {-5e-324, "-5e-324"},
                          {2.5, "2.5"},      {1234567.125, "1234567.125"}};
    for (const Case& c : cases) {
        out_->Double(c.value);
        EXPECT_EQ(out_->TakeText(), c.text);
    }
    // Decimals of up to 15 significant digits read back exactly.
    for (const double value : {0.1, 2.5, 1234567.125, -98.765, 1e22}) {
        out_->Double(value);
        EXPECT_EQ(Reread(codec_, out_->TakeText()), value) << value;
    }
    out_->StartArray();
    out_->Float(std::numeric_limits<float>::quiet_NaN());
    out_->Float(-std::numeric_limits<float>::infinity());
    out_->Double(std::numeric_limits<double>::infinity());
    out_->Double(-0.0);
    out_->Float(-0.0F);
    out_->EndArray();
    EXPECT_EQ(out_->TakeText(), "[0,0,0,0,0]");
}

}  // namespace
