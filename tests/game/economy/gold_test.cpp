// The starting gold, spending and adding gold, the boost's stacking rule, expiry and marker, and the storage
// extender's checks and storage-panel look.
#include <gtest/gtest.h>

#include "game/core/base.h"
#include "game/economy/planet.h"
#include "game/save/game_save_data.h"
#include "game/save/player.h"
#include "game/save/profile_time.h"
#include "game/time/time_client.h"
#include "game/ui/planet_header_panel.h"
#include "game/ui/stats_panel.h"
#include "platform/widgets.h"
#include "support/game_harness.h"

namespace starhold {
namespace {

using testing_support::FakeReply;
using testing_support::GameHarness;
using testing_support::kServerTime;

// The profile as the preference store holds it.
std::unique_ptr<GameSaveData::AllData> StoredProfile() {
    // Reads the store afresh and parses it into a profile of its own, apart from the one in play.
    // Comparing the two tells what has been saved from what has only changed in memory.
    return Player::StringToGameData(Player::GetDataString());
}

// Starts a fresh game for each test and keeps the profile in play and one moment of time. Tests
// that pass this moment to the checks decide themselves when something ends, since it does not
// move with the frames.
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
    game.ExpectLog(platform::LogLevel::Warning, "Adding free gold: 60");
    // The grant is 90 less what was got before: 0 gives 5 + 90 = 95, 30 gives 0 + 60 = 60, and
    // from 90 on nothing is added. The counter ends at 90 even when it started at 120.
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
    // The arguments are hours, minutes and kind. The times add up, 0.5 + 48 = 48.5 hours, and the
    // kind becomes the greater of the two, whichever came first.
    base->AddBoostTime(0, 30, 2);
    base->AddBoostTime(48, 0, 5);
    EXPECT_NEAR(HoursLeft(), 48.5, 1e-6);
    EXPECT_EQ(data->boost->id, 5);
    base->AddBoostTime(1, 0, 2);  // a weaker kind lengthens the stronger boost
    EXPECT_EQ(data->boost->id, 5);
    EXPECT_NEAR(HoursLeft(), 49.5, 1e-6);

    // AddBoostTime has changed the profile; the multiplier in play follows at the check.
    base->CheckBoost(now);
    EXPECT_EQ(base->boost, 5);
}

TEST_F(Gold, AnExpiredBoostIsRemovedAtTheFirstCheck) {
    data->boost.emplace();
    data->boost->id = 3;
    data->boost->end.SetTime(now - TimeSpan::FromMinutes(1));
    const int removed = game.CountLog("Boost REMOVED");
    base->CheckBoost(now);
    EXPECT_FALSE(data->boost.has_value());
    EXPECT_EQ(base->boost, 1);
    EXPECT_EQ(game.CountLog("Boost expired..."), game.CountLog("Boost REMOVED"));
    EXPECT_EQ(game.CountLog("Boost REMOVED"), removed + 1);

    base->AddBoostTime(0, 0, 2);  // no time at all: over at the next check
    base->CheckBoost(now);
    EXPECT_FALSE(data->boost.has_value());
}

TEST_F(Gold, ExtenderChecksRunOncePerSecondAndExpire) {
    data->extender.emplace();
    data->extender->permanent = 1;
    game.RunFrames(70);  // past the one-second throttle
    EXPECT_TRUE(base->extender);

    // From permanent to timed, with an end that has already passed. 70 frames are about 1.17 s, so
    // the check that notices it falls into the second run of frames.
    data->extender->permanent = 0;
    data->extender->end.SetTime(now - TimeSpan::FromSeconds(1));
    base->CheckExtender(game.engine.Clock().Time(), now);  // within the second: not looked at yet
    EXPECT_TRUE(base->extender);
    const int removed = game.CountLog("Extender REMOVED");
    game.RunFrames(70);
    EXPECT_FALSE(base->extender);
    EXPECT_FALSE(data->extender.has_value());
    EXPECT_EQ(game.CountLog("Extender REMOVED"), removed + 1);
}

// The checks judge by the times they are given: the boost runs until the instant it ends, and the extender is
// looked at once a second of game time whatever the trusted time says meanwhile.
TEST_F(Gold, ChecksJudgeByTheTimesTheyAreGiven) {
    data->boost.reset();
    base->AddBoostTime(1, 0, 3);
    const DateTime boost_end = data->boost->end.Time();
    // The end itself no longer belongs to the boost: one second before it the multiplier is still
    // 3, at the very instant the boost is removed.
    base->CheckBoost(boost_end - TimeSpan::FromSeconds(1));
    EXPECT_EQ(base->boost, 3);
    base->CheckBoost(boost_end);
    EXPECT_FALSE(data->boost.has_value());
    EXPECT_EQ(base->boost, 1);

    data->extender.emplace();
    data->extender->end.SetTime(now + TimeSpan::FromHours(1));
    const DateTime after_end = now + TimeSpan::FromHours(2);
    const double game_seconds = 1000.0;  // past any check the frames ran
    base->CheckExtender(game_seconds, now);
    EXPECT_TRUE(base->extender);
    // The first argument paces the checks, the second decides about the end. Half a second later
    // nothing is looked at, although the end is an hour past; a full second is enough, as the call
    // with + 1.0 shows.
    base->CheckExtender(game_seconds + 0.5, after_end);
    EXPECT_TRUE(base->extender) << "within the second: not looked at";
    EXPECT_TRUE(data->extender.has_value());
    base->CheckExtender(game_seconds + 1.0, after_end);
    EXPECT_FALSE(base->extender);
    EXPECT_FALSE(data->extender.has_value());
}

// A new server time a day behind (as at a launch) neither lengthens the boost nor holds a timed extender
// for that day: both run on from the profile's latest time, and a boost bought then ends an hour after it.
TEST_F(Gold, TheClockGoingBackNeverLengthensTheBoostOrTheExtender) {
    data->boost.reset();
    base->AddBoostTime(1, 0, 2);
    data->extender.emplace();
    data->extender->end.SetTime(now + TimeSpan::FromSeconds(30));
    game.RunFrames(70);
    const DateTime boost_end = data->boost->end.Time();
    // 70 frames are about 1.17 s, so 3598.8 s of the hour are left, cut to whole seconds.
    ASSERT_EQ(base->Header().BoostTimerText->text, "59m 58s");
    ASSERT_TRUE(base->extender);

    TimeClient::recent_date = TimeClient::recent_date - TimeSpan::FromHours(24);
    // The text is built before the frames run, because latest_time may move on with them, while
    // the warning names it as it was when the step back was noticed.
    game.ExpectLog(platform::LogLevel::Warning,
                   "Profile time: the trusted time is 86400 s behind the latest this profile has seen; its "
                   "storage, boost and timers go on from " +
                       data->latest_time.Time().ToIsoString());
    game.RunFrames(70);
    EXPECT_EQ(base->Header().BoostTimerText->text, "59m 57s") << "not 1d 0h";
    EXPECT_EQ(data->boost->end.Time(), boost_end);
    EXPECT_EQ(game.CountLogPrefix("Profile time: the trusted time is 86400 s behind"), 1);
    // 1800 frames are 30 s, on top of the 140 frames before, so the extender's end has been passed
    // in profile time.
    game.RunFrames(60 * 30);
    EXPECT_FALSE(base->extender) << "its 30 s are over";

    data->boost.reset();
    base->AddBoostTime(1, 0, 2);
    EXPECT_EQ(data->boost->end.Time() - ProfileNow(), TimeSpan::FromHours(1));
    // The end is an hour after the profile's time, which is about a day ahead of the trusted one,
    // so it lies some 25 hours after the latter.
    EXPECT_GT(data->boost->end.Time(), TimeClient::GetCurrentTime() + TimeSpan::FromHours(24));
}

TEST_F(Gold, AFreshProfileShowsNinetyGold) {
    EXPECT_EQ(base->gold, 90);
    EXPECT_EQ(data->cur_g, 90);
    ASSERT_NE(base->Stats().GoldText, nullptr);
    EXPECT_EQ(base->Stats().GoldText->text, "90");
}

TEST_F(Gold, SpendingIsRefusedWhenShortOrNegativeAndChangesNothing) {
    // Read before SaveGold, so that the last check covers that call as well as the spending.
    const int stored = StoredProfile()->cur_g;
    base->SaveGold(100);
    struct Case {
        int spend;
        bool done;
        int left;
    };
    // The cases run on from one balance, so their order matters: 100 - 40 = 60, then 60 - 60 = 0.
    // Spending 0 or the whole balance is allowed; one more than there is leaves the balance alone.
    for (const Case c : {Case{-1, false, 100}, Case{101, false, 100}, Case{0, true, 100}, Case{40, true, 60},
                         Case{60, true, 0}, Case{1, false, 0}}) {
        EXPECT_EQ(base->SpendGold(c.spend), c.done) << c.spend;
        EXPECT_EQ(base->gold, c.left) << c.spend;
        EXPECT_EQ(data->cur_g, c.left) << c.spend;
    }
    EXPECT_EQ(base->Stats().GoldText->text, "0");
    EXPECT_EQ(StoredProfile()->cur_g, stored) << "spending waits for the next save";
}

TEST_F(Gold, AddedGoldIsSavedAtOnceAndNothingIsRefused) {
    const int got_before = data->got_g;
    EXPECT_FALSE(base->AddGold(0));
    EXPECT_FALSE(base->AddGold(-5));
    EXPECT_EQ(base->gold, 90);
    EXPECT_TRUE(base->AddGold(1000));
    EXPECT_EQ(base->gold, 1090);
    EXPECT_EQ(data->got_g, got_before + 1000);
    EXPECT_EQ(base->Stats().GoldText->text, "1090");
    EXPECT_EQ(game.CountLog("Gold Added: 1000"), 1);
    EXPECT_EQ(StoredProfile()->cur_g, 1090);
}

TEST_F(Gold, BoostMarkerShowsTheKindAndTheTimeLeft) {
    ASSERT_NE(base->Header().BoostIcon, nullptr);
    ASSERT_NE(base->Header().BoostIconImage, nullptr);
    struct Case {
        int kind;
        const Base::BoostPicture* picture;
    };
    for (const Case c :
         {Case{2, &Base::BoostImage2}, Case{3, &Base::BoostImage3}, Case{5, &Base::BoostImage5}}) {
        // Without the reset the hours would add up and the second round would show 2 h.
        data->boost.reset();
        base->AddBoostTime(1, 30, c.kind);  // hours win over minutes
        base->CheckBoost(now);
        EXPECT_TRUE(base->Header().BoostIcon->ActiveSelf()) << c.kind;
        EXPECT_EQ(base->Header().BoostIconImage->sprite, c.picture->sprite) << c.kind;
        EXPECT_EQ(base->Header().BoostIconImage->color, c.picture->color) << c.kind;
        // The 30 minutes are dropped because hours are given, and the check uses the moment taken
        // at the start, so a full hour is left.
        EXPECT_EQ(base->Header().BoostTimerText->text, "1h 0m") << c.kind;
    }
    base->SetBoostMarker(4);
    EXPECT_TRUE(base->Header().BoostIcon->ActiveSelf());
    EXPECT_TRUE(base->Header().BoostIconImage->sprite.empty())
        << "an unknown kind shows the icon without picture";

    base->RemoveBoost();
    base->CheckBoost(now);
    EXPECT_FALSE(base->Header().BoostIcon->ActiveSelf());
    EXPECT_TRUE(base->Header().BoostTimerText->text.empty());
}

TEST_F(Gold, TheExtenderChangesTheStoragePanel) {
    ASSERT_NE(base->Header().ExtenderMarker, nullptr);
    ASSERT_NE(base->Header().StorageAddButton, nullptr);
    ASSERT_NE(base->Header().StorageTitleText, nullptr);
    ASSERT_NE(base->Header().StorageSlider, nullptr);
    const auto& slider = *base->Header().StorageSlider->GetNode().GetComponent<platform::RectTransform>();
    const auto& marker = *base->Header().ExtenderMarker->GetComponent<platform::RectTransform>();
    // A copy of the width, because slider is a reference to the live rectangle and changes with
    // the extender.
    const float normal_width = slider.size_delta.x;

    base->AddPermanentExtender();
    EXPECT_EQ(data->extender->permanent, 1);
    game.RunFrames(70);
    EXPECT_TRUE(base->extender);
    EXPECT_TRUE(base->Header().ExtenderMarker->ActiveSelf());
    EXPECT_FALSE(base->Header().StorageAddButton->ActiveSelf());
    EXPECT_EQ(base->Header().StorageTitleText->color, (platform::Color{1.0F, 1.0F, 0.0F, 0.7F}));
    EXPECT_GT(slider.size_delta.x, normal_width);
    // The slider may grow to at most 70/55 of its width, so 550 could become 700; less is
    // accepted, as long as it grows and keeps clear of the marker.
    EXPECT_LE(slider.size_delta.x, normal_width * 70.0F / 55.0F + 1e-3F);
    EXPECT_LT(slider.CanvasRect().max.x, marker.CanvasRect().min.x) << "the slider stays clear of the marker";

    base->RemoveExtender();
    // The panel follows at the extender's next check, which comes within these 70 frames.
    game.RunFrames(70);
    EXPECT_FALSE(base->Header().ExtenderMarker->ActiveSelf());
    EXPECT_TRUE(base->Header().StorageAddButton->ActiveSelf());
    EXPECT_EQ(base->Header().StorageTitleText->color, (platform::Color{1.0F, 1.0F, 1.0F, 0.7F}));
    EXPECT_FLOAT_EQ(slider.size_delta.x, normal_width);
}

TEST_F(Gold, PremiumRocketIsReadFromTheProfile) {
    EXPECT_FALSE(base->ReadPremiumRocket());
    base->SetPremiumRocket();
    EXPECT_EQ(data->prem_rocket, 1);
    EXPECT_TRUE(base->premiumRocket);
}

// Two launches on one store: what the first run leaves is what the second one starts from.
class GoldAcrossLaunches : public testing::Test {
  protected:
    // Runs the change on the loaded profile after the start and saves it. The first game ends with
    // this function, so the next one built on prefs has just the stored profile to go by.
    template <class Change>
    void FirstRun(Change change) {
        GameHarness first(&prefs);
        first.http.SetFallback(FakeReply::Text(kServerTime));
        ASSERT_TRUE(first.BootUntilStarted());
        change(*Player::GameData(), TimeClient::GetCurrentTime());
        Player::SaveCurrentData();
    }

    engine::MemoryPreferenceStore prefs;
};

TEST_F(GoldAcrossLaunches, GoldAddedDuringTheStartArrivesOnceTheGameHasStarted) {
    // No change is needed, but the profile has to exist: a first launch would restart in the
    // middle of what is checked here.
    FirstRun([](GameSaveData::AllData& /*data*/, DateTime /*now*/) {});
    GameHarness second(&prefs);
    second.http.SetFallback(FakeReply::Text(kServerTime));
    second.Boot();
    ASSERT_TRUE(second.RunUntil([] { return Base::script != nullptr; }));
    ASSERT_FALSE(second.Started());
    // The script already exists but the game has not started: the gold is accepted, but its log
    // line comes only later.
    EXPECT_TRUE(Base::script->AddGold(100));
    EXPECT_EQ(second.CountLog("Gold Added: 100"), 0);
    ASSERT_TRUE(second.RunUntil([&second] { return second.CountLog("Gold Added: 100") == 1; }));
    EXPECT_EQ(Base::script->gold, 190);
    EXPECT_EQ(Player::GameData()->cur_g, 190);
    second.RunFrames(10);
    EXPECT_EQ(Base::script->gold, 190) << "added once";
}

TEST_F(GoldAcrossLaunches, ABoostThatEndedWhileClosedIsGoneAtStartAndProductionFallsBack) {
    FirstRun([](GameSaveData::AllData& data, DateTime now) {
        data.boost.emplace();
        data.boost->id = 3;
        data.boost->end.SetTime(now - TimeSpan::FromMinutes(5));
        GameSaveData::PlanetData& home = data.planets->at(0);
        // Ten buildings give the planet production; with none, three times nothing would equal
        // nothing and prove little.
        home.buildings.at(0) = 10;
    });
    GameHarness second(&prefs);
    second.http.SetFallback(FakeReply::Text(kServerTime));
    ASSERT_TRUE(second.BootUntilStarted());
    EXPECT_FALSE(Player::GameData()->boost.has_value());
    EXPECT_EQ(Base::script->boost, 1);
    EXPECT_EQ(second.CountLog("Boost expired..."), 1);

    Planet* home = Base::mainPlanets.at(0);
    ASSERT_NE(home, nullptr);
    home->UpdateDPS();
    const float normal = home->dps;
    ASSERT_GT(normal, 0.0F);
    // Setting the multiplier by hand shows what a boost left over would have made of the
    // production: three times the normal.
    Base::script->boost = 3;
    home->UpdateDPS();
    EXPECT_FLOAT_EQ(home->dps, 3.0F * normal) << "the production at start was the unboosted one";
}

}  // namespace
}  // namespace starhold
