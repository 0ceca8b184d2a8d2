// Saved times: file-time points and play-time texts, including texts that do not parse.
#include <gtest/gtest.h>

#include "engine/log/memory_log.h"
#include "game/save/time_records.h"
#include "platform/services.h"

namespace starhold {
namespace {

using GameSaveData::MyDateTime;
using GameSaveData::PlayTime;

// Pins how the two kinds of saved time are stored and read. MyDateTime keeps a file-time number,
// while PlayTime keeps two separate texts: str behind Time and oldstr behind UnfixedTime. A text
// that does not parse gives zero and is reported only in the log, so the play-time fixture
// installs a log it can inspect.
TEST(MyDateTimeTest, NeverSetReadsAsTheFileTimeEpochAndSetValuesKeepTheirTicks) {
    const MyDateTime never;
    EXPECT_EQ(never.Time(), DateTime::FromCivil(1601, 1, 1));
    EXPECT_EQ(never.Time().ToIsoString(), "1601-01-01T00:00:00.0000000Z");

    MyDateTime stamp;
    // The fraction 1234567 is used down to its last digit, so a value rounded to a coarser unit
    // would not compare equal.
    const DateTime moment = DateTime::FromCivil(2026, 12, 23, 1, 38, 30, 1234567);
    stamp.SetTime(moment);
    EXPECT_EQ(stamp.str, moment.ToFileTime());
    EXPECT_EQ(stamp.Time(), moment);
}

class PlayTimeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        saved_ = platform::Current();
        platform::Services services;
        services.log = &log_;
        platform::Install(services);
    }
    // Must put the earlier services back before log_ is destroyed, or the platform would keep a
    // pointer to a dead log.
    void TearDown() override { platform::Install(saved_); }

    engine::MemoryLog log_;
    platform::Services saved_;
};

TEST_F(PlayTimeTest, WritesAndReadsTheConstantTimeSpanForm) {
    struct Case {
        double seconds;
        const char* text;
    };
    // 93784.5 s is 86400 + 7200 + 180 + 4.5, hence 1 day, 02:03:04.5. The day part and the
    // seven-digit fraction are left out when they are zero.
    const Case cases[] = {{93784.5, "1.02:03:04.5000000"}, {0.0, "00:00:00"}, {59.25, "00:00:59.2500000"}};
    for (const Case& c : cases) {
        PlayTime play;
        play.SetTime(TimeSpan::FromSeconds(c.seconds));
        play.SetUnfixedTime(TimeSpan::FromSeconds(c.seconds));
        EXPECT_EQ(play.str, c.text);
        EXPECT_EQ(play.oldstr, c.text);
        EXPECT_EQ(play.Time(), TimeSpan::FromSeconds(c.seconds));
        EXPECT_EQ(play.UnfixedTime(), TimeSpan::FromSeconds(c.seconds));
    }
    EXPECT_EQ(PlayTime{}.Time(), TimeSpan{});  // the initial "0"
    // An empty log shows that the initial "0" really parses, since the fallback to zero would log
    // an error.
    EXPECT_TRUE(log_.Lines().empty());
}

TEST_F(PlayTimeTest, TextsThatDoNotParseCountAsZeroAndLogAnError) {
    PlayTime play;
    play.str = "ten minutes";
    play.oldstr = "";
    EXPECT_EQ(play.Time(), TimeSpan{});
    EXPECT_EQ(play.UnfixedTime(), TimeSpan{});
    // Asserted, because the lines are indexed below. The empty text counts as an error too.
    ASSERT_EQ(log_.Lines().size(), 2U);
    EXPECT_EQ(log_.Lines()[0].level, platform::LogLevel::Error);
    EXPECT_EQ(log_.Lines()[0].text, "GameSaveData.PlayTime ERROR Parse TimeSpan.");
    EXPECT_EQ(log_.Lines()[1].level, platform::LogLevel::Error);
    EXPECT_EQ(log_.Lines()[1].text, "GameSaveData.UnfixedPlayTime ERROR Parse TimeSpan.");
}

}  // namespace
}  // namespace starhold
