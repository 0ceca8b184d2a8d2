// The starting gold, the boost's stacking rule and expiry, and the storage extender's checks.
#include <gtest/gtest.h>

#include "game/core/base.h"
#include "game/save/player.h"
#include "game/time/time_client.h"
#include "support/game_harness.h"

namespace starhold {
namespace {

using testing_support::FakeReply;
using testing_support::GameHarness;
using testing_support::kServerTime;

class Gold : public testing::Test {
  protected:
    void SetUp() override {
        game.http.SetFallback(FakeReply::Text(kServerTime));
        ASSERT_TRUE(game.BootUntilStarted());
        base = Base::script;
        data = Player::GameData();
        now = TimeClient::GetCurrentTime();
    }

    double HoursLeft() const { return (data->boost->end.Time() - now).TotalSeconds() / 3600.0; }

    GameHarness game;
    Base* base = nullptr;
    GameSaveData::AllData* data = nullptr;
    DateTime now{};
};

TEST_F(Gold, FreeGoldIsGrantedOnceUpToNinety) {
    struct Case {
        int got_free, gold_before, gold_after;
    };
    for (const Case c : {Case{0, 5, 95}, Case{30, 0, 60}, Case{90, 7, 7}, Case{120, 7, 7}}) {
        data->got_g_free = c.got_free;
        data->cur_g = c.gold_before;
        EXPECT_EQ(base->GetGold(), c.gold_after) << c.got_free;
        EXPECT_EQ(data->got_g_free, 90);
        EXPECT_EQ(base->GetGold(), c.gold_after) << "a second call adds nothing";
    }
}

TEST_F(Gold, BoostTimeStacksAndTheStrongerKindWins) {
    data->boost.reset();
    base->AddBoostTime(1, 0, 2);
    base->AddBoostTime(1, 0, 2);
    EXPECT_NEAR(HoursLeft(), 2.0, 1e-6);
    EXPECT_EQ(data->boost->id, 2);

    data->boost.reset();
    base->AddBoostTime(0, 30, 2);
    base->AddBoostTime(48, 0, 5);
    EXPECT_NEAR(HoursLeft(), 48.5, 1e-6);
    EXPECT_EQ(data->boost->id, 5);
    base->AddBoostTime(1, 0, 2);  // a weaker kind lengthens the stronger boost
    EXPECT_EQ(data->boost->id, 5);
    EXPECT_NEAR(HoursLeft(), 49.5, 1e-6);

    base->CheckBoost();
    EXPECT_EQ(base->boost, 5);
}

TEST_F(Gold, AnExpiredBoostIsRemovedAtTheFirstCheck) {
    data->boost.emplace();
    data->boost->id = 3;
    data->boost->end.SetTime(now - TimeSpan::FromMinutes(1));
    const int removed = game.CountLog("Boost REMOVED");
    base->CheckBoost();
    EXPECT_FALSE(data->boost.has_value());
    EXPECT_EQ(base->boost, 1);
    EXPECT_EQ(game.CountLog("Boost expired..."), game.CountLog("Boost REMOVED"));
    EXPECT_EQ(game.CountLog("Boost REMOVED"), removed + 1);

    base->AddBoostTime(0, 0, 2);  // no time at all: over at the next check
    base->CheckBoost();
    EXPECT_FALSE(data->boost.has_value());
}

TEST_F(Gold, ExtenderChecksRunOncePerSecondAndExpire) {
    data->extender.emplace();
    data->extender->permanent = 1;
    game.RunFrames(70);  // past the one-second throttle
    EXPECT_TRUE(base->extender);

    data->extender->permanent = 0;
    data->extender->end.SetTime(now - TimeSpan::FromSeconds(1));
    base->CheckExtender();  // within the second: not looked at yet
    EXPECT_TRUE(base->extender);
    const int removed = game.CountLog("Extender REMOVED");
    game.RunFrames(70);
    EXPECT_FALSE(base->extender);
    EXPECT_FALSE(data->extender.has_value());
    EXPECT_EQ(game.CountLog("Extender REMOVED"), removed + 1);
}

}  // namespace
}  // namespace starhold
