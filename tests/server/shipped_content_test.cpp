// The content files shipped in assets/content: every file the game asks for exists and reads as it expects.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <filesystem>

#include "server/content_folder.h"
#include "server/server_options.h"

namespace server {
namespace {

// Checks the files in the assets content folder against the needs of their readers, without
// starting a server. One group of tests looks at the folder itself: that it is the default one and
// that its entries resolve and have a known content type. The other reads single files through
// ReadShipped and checks their JSON members, encoding or address format. The tests only read, so
// their order does not matter.
const std::filesystem::path kContentDir = std::filesystem::path(STARHOLD_ASSETS_DIR) / "content";

// An unreadable file is recorded as a failure but the caller goes on with empty text, because the
// ASSERT macros cannot be used in a function that returns a value.
std::string ReadShipped(const std::string& name) {
    const auto bytes = ReadWholeFile(kContentDir / name, kMaxContentFileBytes);
    EXPECT_TRUE(bytes) << name;
    return bytes.value_or("");
}

// Strict UTF-8: no overlong forms, surrogates or cut-off sequences.
bool IsUtf8(std::string_view text) {
    struct Form {
        unsigned char mask, lead;  // lead byte pattern
        size_t extra;              // continuation bytes
        unsigned min;              // smallest code point this length may carry
    };
    static constexpr Form kForms[] = {
        {0xe0, 0xc0, 1, 0x80}, {0xf0, 0xe0, 2, 0x800}, {0xf8, 0xf0, 3, 0x10000}};
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        // Stays null for a stray continuation byte or a lead byte of 0xf8 and above, as neither
        // fits a row.
        const Form* form = nullptr;
        for (const auto& f : kForms) {
            if ((lead & f.mask) == f.lead) {
                form = &f;
            }
        }
        // i + extra is the index of the last byte needed. A lone 0xc3 needs index 1 in a text of
        // size 1, so it is refused before any read past the end.
        if (form == nullptr || i + form->extra >= text.size()) {
            return false;
        }
        // Keeps only the payload bits of the lead byte: the mask is 0x1f, 0x0f or 0x07 for one,
        // two or three extra bytes. Each continuation byte then adds six bits.
        unsigned code = lead & (0x7fu >> (form->extra + 1));
        for (size_t k = 1; k <= form->extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xc0) != 0x80) {
                return false;
            }
            code = (code << 6) | (next & 0x3fu);
        }
        // 0xc0 0x80 decodes to 0, below the two-byte minimum of 0x80, and 0xed 0xa0 0x80 decodes
        // to 0xd800, the first surrogate.
        if (code < form->min || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) {
            return false;
        }
        i += form->extra + 1;
    }
    return true;
}

TEST(ShippedContent, IsTheDefaultContentFolder) {
    // Compares the folders on disk rather than the path text, so different spellings of one folder
    // count as equal.
    EXPECT_TRUE(std::filesystem::equivalent(DefaultContentDir(), kContentDir));
}

TEST(ShippedContent, EveryFileIsServable) {
    std::string error;
    const auto folder = ContentFolder::Open(kContentDir, &error);
    ASSERT_TRUE(folder) << error;
    for (const auto& entry : std::filesystem::directory_iterator(kContentDir)) {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(folder->Resolve("/" + name)) << name;
        // A file with a new extension fails here until ContentTypeFor gives it a specific type.
        EXPECT_NE(ContentTypeFor(name), "application/octet-stream") << name;
    }
}

TEST(ShippedContent, AdSettingsHaveTheMembersTheSchedulerReads) {
    rapidjson::Document doc;
    doc.Parse(ReadShipped("my_ads_data.json").c_str());
    ASSERT_FALSE(doc.HasParseError());
    ASSERT_TRUE(doc.IsObject());
    for (const char* member : {"show", "delay_multiplyer", "ads_per_day"}) {
        // HasMember has to come first, since RapidJSON's operator[] asserts on a missing member.
        // IsInt also refuses a number written as 1.0.
        ASSERT_TRUE(doc.HasMember(member) && doc[member].IsInt()) << member;
    }
    for (const char* member : {"delay_seconds", "next_day_hours"}) {
        ASSERT_TRUE(doc.HasMember(member) && doc[member].IsNumber()) << member;
        EXPECT_GT(doc[member].GetDouble(), 0.0) << member;
    }
    for (const char* member : {"reward_report_lnk", "test_unit_id"}) {
        ASSERT_TRUE(doc.HasMember(member) && doc[member].IsString()) << member;
    }
    ASSERT_TRUE(doc.HasMember("units_ids") && doc["units_ids"].IsArray());
    ASSERT_FALSE(doc["units_ids"].Empty());
    for (const auto& unit : doc["units_ids"].GetArray()) {
        EXPECT_TRUE(unit.IsString() && unit.GetStringLength() > 0);
    }
    EXPECT_GT(doc["ads_per_day"].GetInt(), 0);
}

// The policy window shows the file for the player's language; a missing one would leave it closed for good.
TEST(ShippedContent, PolicyTextForEveryLanguageSuffix) {
    // Tests the checker itself first, as one that accepted everything would make the loop below
    // prove nothing.
    ASSERT_TRUE(IsUtf8("Политика 隐私 ポリシー"));
    ASSERT_FALSE(IsUtf8("\xc3") || IsUtf8("\xc0\x80") || IsUtf8("\xed\xa0\x80"));
    for (const char* suffix : {"", "_ru", "_sp", "_fr", "_ge", "_it", "_pt", "_ch", "_jp", "_pl"}) {
        const std::string name = std::string("privacy_policy") + suffix + ".txt";
        const std::string text = ReadShipped(name);
        EXPECT_GT(text.size(), 500u) << name;
        EXPECT_TRUE(IsUtf8(text)) << name;
        EXPECT_NE(text.find("privacy@starhold.example"), std::string::npos) << name;
    }
}

// The whole body becomes the address the store button opens, so it must hold nothing else, not even a
// newline.
TEST(ShippedContent, StorePageFilesHoldOneAddress) {
    for (const char* name : {"ios.txt", "play.txt"}) {
        const std::string text = ReadShipped(name);
        EXPECT_TRUE(text.starts_with("https://")) << name;
        // Also catches the final newline that many editors add when saving.
        EXPECT_EQ(text.find_first_of(" \t\r\n"), std::string::npos) << name;
    }
}

}  // namespace
}  // namespace server
