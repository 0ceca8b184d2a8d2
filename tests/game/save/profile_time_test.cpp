// The profile's time: the trusted time, never behind the latest time the profile has seen; a clock set back
// is carried forward (and logged) so the profile's time goes on from where it was, also across launches.
#include "game/save/profile_time.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/json/rapidjson_codec.h"
#include "engine/log/memory_log.h"
#include "game/save/profile_text.h"
#include "platform/services.h"
#include "profile_fixture.h"

namespace starhold {
namespace {

using GameSaveData::AllData;

class ProfileTimeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        saved_ = platform::Current();
        platform::Services services;
        services.log = &log_;
        platform::Install(services);
    }
    void TearDown() override { platform::Install(saved_); }

    int Warnings() const {
        int count = 0;
        for (const engine::LogLine& line : log_.Lines()) {
            count += line.level == platform::LogLevel::Warning ? 1 : 0;
        }
        return count;
    }
    // The profile as the next launch reads it back from its text.
    std::unique_ptr<AllData> NextLaunch(const AllData& data) {
        return GameSaveData::ProfileFromText(GameSaveData::ProfileToText(data, codec_), codec_).data;
    }

    engine::MemoryLog log_;
    engine::RapidJsonCodec codec_;
    platform::Services saved_;
};

DateTime At(double seconds) {
    return testing::FixtureNow() + TimeSpan::FromSeconds(seconds);
}

TEST_F(ProfileTimeTest, NeverRunsBackwardsAndGoesOnFromTheLatestTimeAcrossLaunches) {
    struct Step {
        const char* what;
        bool next_launch;  // the profile is saved and read back first, as by a restart
        double trusted_s;  // the trusted time, seconds after the fixture's moment
        double profile_s;  // the profile's time
        bool warns;
    };
    const Step steps[] = {
        {"a profile that never kept a time takes the trusted time", false, 0, 0, false},
        {"time goes on", false, 10, 10, false},
        {"a server reply a day behind", true, -86400, 10, true},
        {"goes on from there at the real rate", false, -86390, 20, false},
        {"the next launch, 5 s behind what the last one reached (a drift)", true, 15, 20, false},
        {"is carried forward by those 5 s", false, 25, 30, false},
        {"a launch two minutes behind", true, -90, 30, true},
        {"a launch ahead of the latest time takes the trusted time", true, 3600, 3600, false},
    };
    auto data = std::make_unique<AllData>();
    for (const Step& step : steps) {
        if (step.next_launch) {
            data = NextLaunch(*data);
            ASSERT_NE(data, nullptr);
        }
        const int warnings = Warnings();
        EXPECT_EQ(ProfileTime(*data, At(step.trusted_s)), At(step.profile_s)) << step.what;
        EXPECT_EQ(data->latest_time.Time(), At(step.profile_s)) << step.what;
        EXPECT_EQ(Warnings() - warnings, step.warns ? 1 : 0) << step.what;
    }
    EXPECT_EQ(
        log_.Lines().at(0).text,
        "Profile time: the trusted time is 86410 s behind the latest this profile has seen; its storage, "
        "boost and timers go on from " +
            At(10).ToIsoString());
}

TEST_F(ProfileTimeTest, ProfilesWithoutALatestTimeOrWithOneOutOfRangeTakeTheTrustedTime) {
    struct Case {
        const char* text;
        int warnings;
    };
    const Case cases[] = {
        {R"({"valid":1})", 0},                               // saved before the latest time was kept
        {R"({"valid":1,"latest_time":{"str":0}})", 0},       // never set
        {R"({"valid":1,"latest_time":{"str":"soon"}})", 0},  // not a number: the default stays
        {R"({"valid":1,"latest_time":{"str":2650467744000000000}})", 1},  // 10000-01-01
    };
    for (const Case& c : cases) {
        std::unique_ptr<AllData> data = GameSaveData::ProfileFromText(c.text, codec_).data;
        ASSERT_NE(data, nullptr) << c.text;
        log_.Clear();
        EXPECT_EQ(ProfileTime(*data, At(0)), At(0)) << c.text;
        EXPECT_EQ(ProfileTime(*data, At(1)), At(1)) << c.text;
        EXPECT_EQ(data->latest_time.Time(), At(1)) << c.text;
        EXPECT_EQ(Warnings(), c.warnings) << c.text;
    }
}

}  // namespace
}  // namespace starhold
