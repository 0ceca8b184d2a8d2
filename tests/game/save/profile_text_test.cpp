// The profile's text form: pinned by golden files, read back field for field, and read leniently when
// damaged.
//
// The golden files under golden/ hold the exact text (no trailing newline). After a deliberate change of the
// text form, regenerate them with STARHOLD_UPDATE_GOLDEN=1 ./test_game_save_text and review the diff.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "engine/json/rapidjson_codec.h"
#include "game/save/profile_text.h"
#include "game/save/text_escaping.h"
#include "profile_fixture.h"

namespace starhold {
namespace {

using namespace GameSaveData;

// Drives ProfileToText and ProfileFromText through the one codec held by a shared fixture. The
// golden cases compare the written text with a file, then read that file and write it again. The
// lenient cases build the expected tree by hand and compare both trees by their texts. The last
// test covers texts that give no tree at all, so it calls ProfileFromText directly, because the
// fixture's Read expects a tree.
std::string GoldenPath(const std::string& name) {
    return std::string(STARHOLD_TESTS_DIR) + "/golden/" + name;
}

// Binary mode keeps line ends untranslated, so the comparison sees the file's exact bytes. A file
// that cannot be opened gives an empty string, so a missing golden file shows up as a text
// mismatch.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class ProfileTextTest : public ::testing::Test {
  protected:
    std::string Text(const AllData& data) { return ProfileToText(data, codec_); }
    // The expectation only records the failure and the null pointer is still returned, so a caller
    // must assert on the result before using it.
    std::unique_ptr<AllData> Read(std::string_view text) {
        ProfileReadResult read = ProfileFromText(text, codec_);
        EXPECT_NE(read.data, nullptr) << read.error;
        return std::move(read.data);
    }

    engine::RapidJsonCodec codec_;
};

struct GoldenCase {
    const char* file;
    // A function rather than a tree, so the profile is built when its test runs, not when the
    // cases are registered.
    std::function<std::unique_ptr<AllData>()> make;
};

class ProfileGoldenTest : public ProfileTextTest, public ::testing::WithParamInterface<GoldenCase> {};

TEST_P(ProfileGoldenTest, TextEqualsTheGoldenFileAndReadsBackToTheSameText) {
    const std::string text = Text(*GetParam().make());
    const std::string path = GoldenPath(GetParam().file);
    // Only the presence of the variable counts, so setting it to 0 rewrites the files too. The
    // skip leaves the test before any comparison, so a regenerating run proves nothing about the
    // text.
    if (std::getenv("STARHOLD_UPDATE_GOLDEN") != nullptr) {
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before the skip.
        std::ofstream(path, std::ios::binary) << text;
        GTEST_SKIP() << "rewrote " << path;
    }
    const std::string golden = ReadFile(path);
    EXPECT_EQ(text, golden) << "the text form changed; see the top of this file";
    for (const char c : text) {
        // Where char is signed, bytes from 0x80 up are negative and would pass the comparison
        // without the cast.
        ASSERT_LT(static_cast<unsigned char>(c), 0x80) << "the text must be ASCII";
    }
    // Every field is read back: writing the re-read tree gives the same text.
    const std::unique_ptr<AllData> reread = Read(golden);
    ASSERT_NE(reread, nullptr);
    // A field lost in reading comes back as its default, so it is noticed here only if the profile
    // gives it another value.
    EXPECT_EQ(Text(*reread), golden);
}

INSTANTIATE_TEST_SUITE_P(Profiles, ProfileGoldenTest,
                         ::testing::Values(GoldenCase{"small_profile.json", testing::SmallProfile},
                                           GoldenCase{"empty_profile.json",
                                                      [] { return std::make_unique<AllData>(); }}),
                         [](const auto& param_info) {
                             // Test names may not contain a dot, so the extension is cut:
                             // small_profile.json gives small_profile.
                             const std::string file = param_info.param.file;
                             return file.substr(0, file.find('.'));
                         });

TEST_F(ProfileTextTest, ReadBackKeepsNamesTimesAndFloatsExactly) {
    const std::unique_ptr<AllData> original = testing::SmallProfile();
    const std::unique_ptr<AllData> reread = Read(Text(*original));
    ASSERT_NE(reread, nullptr);
    const PlanetData& colony = reread->planets->at(2);
    // The tree holds the escape itself, a backslash followed by u00e9; only decoding turns it back
    // into the typed letter.
    EXPECT_EQ(colony.renamed, "Nouvelle T\\u00e9rre");
    EXPECT_EQ(MyTools::DecodeEncodedNonAsciiCharacters(colony.renamed), testing::kRenamedColony);
    EXPECT_EQ(reread->mothers->at(0).expedition.start.Time(),
              original->mothers->at(0).expedition.start.Time());
    // Compared exactly on purpose: -3.1 and 0.1 have no exact binary form, so the text must carry
    // enough digits to give back the same float.
    EXPECT_EQ(reread->transports->at(0).y, -3.1F);
    EXPECT_EQ(reread->asteroids->at(0).y, 0.1F);
    EXPECT_EQ(reread->gameplay.Time(), TimeSpan::FromSeconds(93784.5));
    // Absent parts come back as written: an absent name as "", an absent array as [].
    EXPECT_EQ(reread->planets->at(0).renamed, "");
    const std::unique_ptr<AllData> empty = Read(Text(AllData{}));
    ASSERT_NE(empty, nullptr);
    ASSERT_TRUE(empty->mothers.has_value());
    EXPECT_TRUE(empty->mothers->empty());
    ASSERT_TRUE(empty->boost.has_value());
    EXPECT_EQ(empty->boost->id, 1);
}

// A damaged or foreign text reads as the tree the edit describes: everything else keeps its defaults.
struct LenientCase {
    // Becomes part of the test's name, so it must be unique in the table and made of letters,
    // digits or underscores.
    const char* name;
    const char* text;
    // Receives a default tree and sets only what the text is expected to change.
    std::function<void(AllData&)> expected;
};

class ProfileLenientReadTest : public ProfileTextTest, public ::testing::WithParamInterface<LenientCase> {};

TEST_P(ProfileLenientReadTest, ReadsWhatFitsAndKeepsDefaultsForTheRest) {
    const std::unique_ptr<AllData> read = Read(GetParam().text);
    ASSERT_NE(read, nullptr);
    AllData expected;
    GetParam().expected(expected);
    // Comparing texts covers the written fields at once, but a difference the text form does not
    // show, such as an absent array against an empty one, goes unnoticed.
    EXPECT_EQ(Text(*read), Text(expected));
}

const LenientCase kLenientCases[] = {
    {"MissingMembersKeepDefaults", R"({"cur_g":5})", [](AllData& d) { d.cur_g = 5; }},
    {"UnknownMembersAreIgnored", R"({"zzz":{"a":[1,{"b":2}]},"cur_g":5,"mothers2":[{}]})",
     [](AllData& d) { d.cur_g = 5; }},
    {"MembersInAnyOrder", R"({"valid":1,"level":3,"cur_g":7,"gameplay":{"oldstr":"1:00:00","str":"2"}})",
     [](AllData& d) {
         d.valid = 1;
         d.level = 3;
         d.cur_g = 7;
         d.gameplay.str = "2";
         d.gameplay.oldstr = "1:00:00";
     }},
    {"WrongKindsKeepDefaults",
     R"({"level":"9","cur_g":1.5,"got_g":true,"mothers":{},"boost":[],"last_version":7,"elements":null,)"
     R"("planets":[{"buildings":"x","update":5,"renamed":3,"terras":[1,2]}]})",
     [](AllData& d) {
         // Values are not converted: "9" does not become 9, nor 1.5 become 1. The planet element
         // is itself an object, so one planet is made; its three members of the wrong kind keep
         // their defaults while terras is still read.
         d.planets.emplace(1);
         d.planets->at(0).terras = {1, 2};
     }},
    {"OutOfRangeIntegersKeepDefaults",
     R"({"cur_g":3000000000,"level":-2147483649,"mothers":[{"storage":9223372036854775808,)"
     R"("score":-9223372036854775808,"id":2}],"transports":[{"x":1e39,"y":-2.5e3}]})",
     [](AllData& d) {
         // 3000000000 is above the int maximum of 2147483647, -2147483649 is one below the
         // minimum, and the storage value is one above INT64_MAX. The score is exactly INT64_MIN,
         // still in range, so it is kept. 1e39 is too large for a float, so x keeps its default.
         MotherData mother(2);
         mother.score = INT64_MIN;
         d.mothers = std::vector<MotherData>{mother};
         d.transports.emplace(1);
         d.transports->at(0).y = -2500.0F;
     }},
    {"WrongKindElementsStayDefault",
     R"({"elements":[1,"x",3,2.5],"achivs":["A",1,"B"],"civilizations":[{"id":4,"war":1},[],{"war":2}]})",
     [](AllData& d) {
         // An element of the wrong kind still takes its place, so later ones keep their index: "x"
         // and 2.5 each leave a 0. The last civilization has no id and keeps 0.
         d.elements = std::vector<int>{1, 0, 3, 0};
         d.achivs = std::vector<std::string>{"A", "", "B"};
         d.civilizations = std::vector<Civ>{Civ(4, 1), Civ(), Civ(0, 2)};
     }},
};

INSTANTIATE_TEST_SUITE_P(Texts, ProfileLenientReadTest, ::testing::ValuesIn(kLenientCases),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

TEST_F(ProfileTextTest, MalformedTextsAndOtherRootsAreRefusedWithTheReason) {
    struct Case {
        const char* text;
        const char* error;
    };
    // Offsets count from zero. The first text is 9 characters long, so the value is missed at its
    // end; in the second, the stray brace follows 11 characters of object and a space, at 12.
    const Case cases[] = {
        {R"({"cur_g":)", "Invalid value. at offset 9"},
        {R"({"cur_g":1} {)", "The document root must not be followed by other values. at offset 12"},
        {"[1,2]", "the profile text is not a JSON object"},
        {R"("text")", "the profile text is not a JSON object"},
    };
    for (const Case& c : cases) {
        const ProfileReadResult read = ProfileFromText(c.text, codec_);
        EXPECT_EQ(read.data, nullptr) << c.text;
        EXPECT_EQ(read.error, c.error) << c.text;
    }
}

}  // namespace
}  // namespace starhold
