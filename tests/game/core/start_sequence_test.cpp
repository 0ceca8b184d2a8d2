// The start sequence on the headless engine: first launch, second launch, clean-up of obsolete keys.
#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "game/core/base.h"
#include "game/devtools/kill_profile.h"
#include "game/save/player.h"
#include "support/game_harness.h"

namespace starhold {
namespace {

using testing_support::FakeReply;
using testing_support::GameHarness;
using testing_support::kServerTime;

// The one fixed answer the games here get to their time requests, so the clock connects at a known
// time and results can be compared with kServerTime.
FakeReply ServerTime() {
    return FakeReply::Text(kServerTime);
}

TEST(StartSequence, FirstLaunchCreatesTheProfileRestartsOnceAndStarts) {
    GameHarness game;
    game.http.SetFallback(ServerTime());
    ASSERT_TRUE(game.BootUntilStarted());

    // The first run ends at the restart; only the second run gets past the profile.
    for (const auto& [line, count] :
         std::vector<std::pair<const char*, int>>{{"Base: Waiting for time server...", 2},
                                                  {"Base:  First launch! Creating initial data...", 1},
                                                  {"Base: Waiting for player...", 1},
                                                  {"LoadMainPlanets start...", 1},
                                                  {"LoadMainPlanets end.", 1},
                                                  {"Adding free gold: 90", 1},
                                                  {"ADS: ADS DISABLED", 0}}) {
        // Exact counts, not just presence: a second restart or a second grant of the gold would
        // otherwise pass. The message names the line whose count is off.
        EXPECT_EQ(game.CountLog(line), count) << line;
    }
    EXPECT_EQ(game.CountLog("TimeClient: Time=2026-12-23T01:38:30.0000000Z"), 2);  // once per run
    EXPECT_EQ(game.CountLog("RESTARTING!"), 1);
    EXPECT_EQ(game.CountLog("Base:  First launch! Creating initial data..."), 1);

    const GameSaveData::AllData* data = Player::GameData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->valid, 1);
    EXPECT_EQ(data->mothers->size(), 5U);
    EXPECT_EQ(data->civilizations->size(), 30U);
    EXPECT_EQ(data->transports->size(), 8U);
    EXPECT_EQ(data->asteroids->size(), 5U);
    EXPECT_FALSE(game.prefs->GetString("default_user_id").empty());
    // The default of -1 tells a missing key from a stored planet 0.
    EXPECT_EQ(game.prefs->GetInt("curPlanetId", -1), 0);
    // The free gold is granted at the first start.
    EXPECT_EQ(data->cur_g, 90);

    // The loading screen is gone once the game runs.
    ASSERT_NE(Base::LoadingScreen, nullptr);
    EXPECT_FALSE(Base::LoadingScreen->ActiveSelf());
}

TEST(StartSequence, SecondLaunchFindsTheProfileAndDoesNotRestart) {
    engine::MemoryPreferenceStore prefs;
    {
        // The block ends the first game before the second is built, so the second one learns about
        // it only through prefs. The store is declared outside and outlives both, since both are
        // given its address.
        GameHarness first(&prefs);
        first.http.SetFallback(ServerTime());
        ASSERT_TRUE(first.BootUntilStarted());
    }
    GameHarness second(&prefs);
    second.http.SetFallback(ServerTime());
    ASSERT_TRUE(second.BootUntilStarted());
    EXPECT_EQ(second.CountLog("RESTARTING!"), 0);
    EXPECT_EQ(second.CountLog("Base:  First launch! Creating initial data..."), 0);
    EXPECT_EQ(second.CountLogPrefix("Clean up unused saves."), 0);
    EXPECT_EQ(second.CountLogPrefix("Loaded data. Last used game VERSION = "), 1);
}

TEST(StartSequence, CleanupRemovesObsoleteKeysOncePerInstallation) {
    engine::MemoryPreferenceStore prefs;
    const std::vector<std::string> obsolete = {"evilPlanet0", "evilPlanet3", "evilPlanetTime2",
                                               "p0EnemyTime", "p4EnemyTime", "first_colony_capture"};
    for (const auto& key : obsolete) {
        prefs.SetInt(key, 7);
    }
    prefs.SetInt("curPlanetId", 2);  // not obsolete: kept
    GameHarness game(&prefs);
    game.http.SetFallback(ServerTime());
    game.Boot();
    // Waits for the marker and not for the whole start, so the checks below look at the store as
    // soon as the clean-up has run.
    ASSERT_TRUE(game.RunUntil([&] { return prefs.HasKey("savesClear"); }, 100));
    EXPECT_EQ(game.CountLog("Clean up unused saves. Request id: 1"), 1);
    for (const auto& key : obsolete) {
        EXPECT_FALSE(prefs.HasKey(key)) << key;
    }
    EXPECT_EQ(prefs.GetInt("curPlanetId"), 2);
    EXPECT_EQ(prefs.GetInt("savesClear"), 1);

    // The restart after the first launch passes the gate again without cleaning anything.
    ASSERT_TRUE(game.RunUntil([&] { return game.Started(); }));
    // The prefix matches the line under any request id, so a second clean-up numbered 2 would be
    // counted too.
    EXPECT_EQ(game.CountLogPrefix("Clean up unused saves."), 1);
}

TEST(StartSequence, WaitsForTheClockWhileTheServerIsDown) {
    GameHarness game;
    game.ExpectLog(platform::LogLevel::Error, "TimeClient: error");
    game.Boot();
    game.RunFrames(60 * 30);
    EXPECT_FALSE(game.Started());
    EXPECT_EQ(Player::GameData(), nullptr);  // nothing is loaded or created before the clock connects
    // At least three errors in 30 seconds of frames mean that the client asks again after a
    // failure. That is what lets the same game start further down, once a reply is set.
    EXPECT_GE(game.CountLog("TimeClient: error"), 3);

    game.http.SetFallback(ServerTime());
    EXPECT_TRUE(game.RunUntil([&] { return game.Started(); }));
}

// The element counts in play come from the profile at every start, so a restart keeps them.
TEST(StartSequence, ARestartKeepsTheElementCounts) {
    GameHarness game;
    game.http.SetFallback(ServerTime());
    ASSERT_TRUE(game.BootUntilStarted());
    Base::script->GiveRandomTerraElements(6);
    Player::SaveCurrentData();
    // A copy, not a reference: the restart loads the profile anew, and this has to keep the counts
    // from before it.
    const std::vector<int> stock = *Player::GameData()->elements;
    // The save has brought the six elements from play into the profile, so the sum is 6 however
    // the random choice spread them.
    ASSERT_EQ(std::accumulate(stock.begin(), stock.end(), 0), 6);

    Base::script->Restart();
    // The old run may still count as started when Restart returns. One frame lets the restart
    // begin, so the wait below is not met by the run that is ending.
    game.RunFrames(1);
    ASSERT_TRUE(game.RunUntil([&] { return game.Started(); }));
    EXPECT_EQ(game.CountLog("RESTARTING!"), 2) << "the first launch's restart and this one";
    ASSERT_EQ(Base::terraElements.size(), stock.size());
    for (size_t kind = 0; kind < stock.size(); ++kind) {
        EXPECT_EQ(Base::terraElements[kind].count, stock[kind]) << "element " << kind;
    }
}

TEST(StartSequence, RatingRewardGrantsOneTenMinuteBoost) {
    engine::MemoryPreferenceStore prefs;
    {
        GameHarness first(&prefs);
        first.http.SetFallback(ServerTime());
        ASSERT_TRUE(first.BootUntilStarted());
        // 2 is the state that earns the reward at the next start, which then moves it on to 3. It
        // has to be saved, because the second game reads the store.
        Player::GameData()->app_rated = 2;
        Player::SaveCurrentData();
    }
    GameHarness second(&prefs);
    second.http.SetFallback(ServerTime());
    ASSERT_TRUE(second.BootUntilStarted());
    const GameSaveData::AllData* data = Player::GameData();
    EXPECT_EQ(data->app_rated, 3);
    ASSERT_TRUE(data->boost.has_value());
    EXPECT_EQ(data->boost->id, 2);
    // The end lies 600 s, ten minutes, after the server time; the tolerance of 5 s leaves room for
    // the clock moving on during the start.
    const TimeSpan left = data->boost->end.Time() - *DateTime::Parse(kServerTime);
    EXPECT_NEAR(left.TotalSeconds(), 600.0, 5.0);
    second.RunFrames(1);  // the multiplier follows at the next frame's boost check
    EXPECT_EQ(Base::script->boost, 2);
    Player::SaveCurrentData();

    // Starts from the saved 3, where nothing more is granted. A second grant stacked on the first
    // would leave about 1200 s.
    GameHarness third(&prefs);
    third.http.SetFallback(ServerTime());
    ASSERT_TRUE(third.BootUntilStarted());
    EXPECT_EQ(Player::GameData()->app_rated, 3);
    EXPECT_NEAR((Player::GameData()->boost->end.Time() - *DateTime::Parse(kServerTime)).TotalSeconds(), 600.0,
                5.0);
}

}  // namespace
}  // namespace starhold

namespace starhold {
namespace {

TEST(KillProfile, WipesTheStoreOnItsFirstFrame) {
    testing_support::GameHarness game;
    game.prefs->SetInt("savesClear", 1);
    game.prefs->SetString("default_user_id", "{}");
    // A scene with a single node for the component, loaded without Boot, so the start sequence
    // does not write keys while the wipe is checked.
    game.engine.Scenes().RegisterScene(
        7, [](platform::Node& root) { root.AddChild("Kill").AddComponent<KillProfile>(); });
    game.engine.Scenes().LoadScene(7);
    game.RunFrames(2);
    EXPECT_FALSE(game.prefs->HasKey("savesClear"));
    EXPECT_FALSE(game.prefs->HasKey("default_user_id"));
    EXPECT_EQ(game.CountLog("All deleted"), 1);
}

}  // namespace
}  // namespace starhold
