// The old storage format read into a profile: a whole old installation pinned by a golden profile text, and
// tables for the rules that matter to a player (boost kind, dates, large numbers, flights in progress).
//
// After a deliberate change of the conversion, regenerate the golden text with
// STARHOLD_UPDATE_GOLDEN=1 ./test_game_save_profile and review the diff.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "game/save/player.h"
#include "game/save/profile_conversion.h"
#include "game/save/profile_text.h"
#include "profile_world.h"

namespace starhold {
namespace {

using GameSaveData::AllData;
using GameSaveData::PlanetData;
using testing::WorldNow;

// Feeds old-format keys through the conversion and checks the profile that results. Tests fill
// prefs_ and call Convert(), which leaves the new profile in Player::current_data and further
// results in prefs_ and base_; the number table calls ReadOldInt64 directly instead. One golden
// text pins a whole installation, and the tables pin single rules. The tables that convert clear
// the store at the start of each row, since keys and the marker written by one conversion would
// otherwise reach the next.
class ProfileConversionTest : public testing::ProfileWorld {
  protected:
    AllData& Convert() {
        // The moment is passed in, so a test can predict values taken from it, such as the date
        // used when a key is missing.
        ConvertOldFormat(base_, prefs_, WorldNow());
        EXPECT_NE(Player::current_data, nullptr);
        return *Player::current_data;
    }
};

TEST_F(ProfileConversionTest, AnOldInstallationConvertsToTheGoldenProfile) {
    WriteOldKeys("old_format_keys.json");
    ASSERT_TRUE(HasUnconvertedOldFormat(prefs_));
    const AllData& data = Convert();
    // Comparing the whole serialised text catches a change in any written field, including those
    // not checked one by one below.
    const std::string text = GameSaveData::ProfileToText(data, codec_);
    const std::string path = std::string(STARHOLD_TESTS_DIR) + "/fixtures/old_format_converted.json";
    // With the variable set, the golden file is overwritten and the test skips, so none of the
    // expectations below run; a second run without it is needed to check them.
    if (std::getenv("STARHOLD_UPDATE_GOLDEN") != nullptr) {
        std::ofstream(path, std::ios::binary) << text;
        GTEST_SKIP() << "rewrote " << path;
    }
    // Binary mode on both the write and the read keeps line endings untranslated, so the
    // comparison is byte for byte.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream golden;
    golden << in.rdbuf();
    EXPECT_EQ(text, golden.str());

    EXPECT_EQ(CountLog("Base:  Converting old format"), 1);
    EXPECT_EQ(CountLog("Base: Data converted"), 1);
    // This marker is stored in the preferences themselves and so lasts beyond the loaded profile.
    EXPECT_EQ(prefs_.GetInt("new_data_format"), 1);
    EXPECT_FALSE(HasUnconvertedOldFormat(prefs_));
    EXPECT_TRUE(base_.need_restart);
    EXPECT_EQ(base_.level, 7);
    EXPECT_EQ(data.valid, 1);
    // The facts a player would miss, spelled out beside the golden text.
    ASSERT_TRUE(data.extender);
    EXPECT_EQ(data.extender->permanent, 1);
    ASSERT_TRUE(data.boost);
    EXPECT_EQ(data.boost->id, 2);
    EXPECT_EQ(base_.saved_boost_id, 2);
    const GameSaveData::MotherData& home = (*data.mothers)[0];
    // The score is above the 32-bit range, so it survives only if it is carried as 64 bits all the
    // way.
    EXPECT_EQ(home.score, 123456789012);
    EXPECT_EQ(home.max_bld, 5);  // -1 became the planet's starting kind
    EXPECT_EQ((*data.mothers)[1].max_bld, 7);
    EXPECT_EQ((*data.mothers)[1].storage, 0);       // "not a number"
    EXPECT_EQ((*data.mothers)[1].s_update.str, 0);  // "the day before" was skipped
    EXPECT_EQ((*data.mothers)[2].max_bld, 7);       // planet 2's starting kind
    EXPECT_EQ((*data.planets)[1].owner, -1);        // bought ("p1Unlock")
    EXPECT_EQ((*data.planets)[2].owner, 12);        // not bought: its scene owner
    const PlanetData& colony = (*data.planets)[5];
    EXPECT_EQ(colony.buildings, (std::vector<int>{0, 1, 2, 0, 0, 1}));
    EXPECT_EQ(colony.rebels, 12);
    const auto& flights = *data.transports;
    // Fatal on purpose, because the lines below index up to 5. A flight that could not be read
    // still counts towards the eight: it keeps its slot with id -1.
    ASSERT_EQ(flights.size(), 8U);
    EXPECT_EQ(flights[0].to_id, 7);
    EXPECT_FLOAT_EQ(flights[0].warp, 0.25F);
    EXPECT_EQ(flights[1].id, -1);  // its launch time did not parse
    EXPECT_EQ(flights[5].owner, 9);
}

TEST_F(ProfileConversionTest, BoostKindsBelowThreeBecomeTheDoubleBoost) {
    struct Case {
        const char* boost_id;  // null: no "boostId" key
        const char* boost_time;
        int kind;  // 0: no boost
    };
    // Kinds 1 and 2 and a missing kind all give 2, while 3 and 5 pass through. The last row has a
    // valid kind but an unreadable time, which is enough to drop the boost altogether.
    const Case cases[] = {{"1", "12/23/2026 03:00:00 AM", 2},   {"2", "2026-12-23T03:00:00Z", 2},
                          {"3", "2026-12-23T03:00:00Z", 3},     {"5", "2026-12-23T03:00:00Z", 5},
                          {nullptr, "2026-12-23T03:00:00Z", 2}, {"3", "not a time", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.boost_id != nullptr ? c.boost_id : "none") + " " + c.boost_time);
        prefs_.DeleteAll();
        prefs_.SetInt("p0Unlock", 1);
        if (c.boost_id != nullptr) {
            prefs_.SetInt("boostId", std::stoi(c.boost_id));
        }
        prefs_.SetString("boostTime", c.boost_time);
        // No row expects kind 1, so this value shows whether the conversion wrote the field: it
        // must change when there is a boost and stay 1 when there is none.
        base_.saved_boost_id = 1;
        const AllData& data = Convert();
        if (c.kind == 0) {
            EXPECT_FALSE(data.boost);
            EXPECT_EQ(base_.saved_boost_id, 1);
        } else {
            ASSERT_TRUE(data.boost);
            EXPECT_EQ(data.boost->id, c.kind);
            EXPECT_EQ(data.boost->permanent, 0);
            // Both spellings of the time in the table, the slashed one with AM and the ISO one,
            // must give this same instant.
            EXPECT_EQ(data.boost->end.Time(), DateTime::FromCivil(2026, 12, 23, 3, 0, 0));
            EXPECT_EQ(base_.saved_boost_id, c.kind);
        }
        // Whatever the boost, a converted player owns the permanent storage extender.
        ASSERT_TRUE(data.extender);
        EXPECT_EQ(data.extender->permanent, 1);
    }
}

TEST_F(ProfileConversionTest, OldDateTextsThatParseAreTakenOthersSkippedAMissingOneIsNow) {
    struct Case {
        const char* text;  // null: key missing
        DateTime expected;
    };
    // A default DateTime is what the field holds when a text is present but cannot be read.
    const DateTime never{};
    // Slashed dates are month first, so 2/3/2026 is 3 February, and 10 PM becomes hour 22; dotted
    // dates are day first. Unreadable text and a missing key differ: the first leaves the default,
    // the second takes the conversion's moment.
    const Case cases[] = {
        {"2026-12-20T10:00:00.0000000Z", DateTime::FromCivil(2026, 12, 20, 10)},
        {"2026-12-20 10:00:00", DateTime::FromCivil(2026, 12, 20, 10)},
        {"12/20/2026 10:00:00 PM", DateTime::FromCivil(2026, 12, 20, 22)},
        {"2/3/2026 9:05:07 AM", DateTime::FromCivil(2026, 2, 3, 9, 5, 7)},
        {"20.12.2026 10:00:00", DateTime::FromCivil(2026, 12, 20, 10)},
        {"Sun, 20 Dec 2026 10:00:00 GMT", DateTime::FromCivil(2026, 12, 20, 10)},
        {"", never},
        {"yesterday", never},
        {"2026-13-45 99:00:00", never},
        {nullptr, WorldNow()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text != nullptr ? c.text : "missing");
        prefs_.DeleteAll();
        if (c.text != nullptr) {
            prefs_.SetString("PB7unitsUpTime", c.text);
        }
        // The 7 in the key "PB7unitsUpTime" is the planet's index; at() throws if the converted
        // list is too short.
        EXPECT_EQ(Convert().planets->at(7).update.Time(), c.expected);
    }
}

TEST_F(ProfileConversionTest, OldLargeNumbersThatDoNotParseBecomeZero) {
    struct Case {
        const char* text;
        int64_t expected;
    };
    // The whole text must be a number: "12abc" gives 0, not 12, and a leading space is refused
    // too. Twenty nines exceed the 64-bit maximum of 9223372036854775807 and also give 0, not the
    // nearest limit.
    const Case cases[] = {{"123456789012", 123456789012}, {"-5", -5}, {"12abc", 0}, {"", 0}, {" 7", 0},
                          {"99999999999999999999", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        prefs_.SetString("p3Score", c.text);
        EXPECT_EQ(ReadOldInt64(prefs_, "p3Score"), c.expected);
    }
    EXPECT_EQ(ReadOldInt64(prefs_, "missing"), 0);
}

TEST_F(ProfileConversionTest, AConvertedInstallationIsNotConvertedAgain) {
    prefs_.SetInt("p0Unlock", 1);
    EXPECT_TRUE(HasUnconvertedOldFormat(prefs_));
    Convert();
    EXPECT_FALSE(HasUnconvertedOldFormat(prefs_));
    // Removing the key that made the store look old must not change the answer once the conversion
    // has run.
    prefs_.DeleteKey("p0Unlock");
    EXPECT_FALSE(HasUnconvertedOldFormat(prefs_));
}

}  // namespace
}  // namespace starhold
