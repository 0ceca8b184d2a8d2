// Application events: saving on pause, focus loss and quit, and the restart on resume.
#include <gtest/gtest.h>

#include "game/core/base.h"
#include "game/save/player.h"
#include "game/services/my_play_services.h"
#include "support/game_harness.h"

namespace starhold {
namespace {

using testing_support::FakeReply;
using testing_support::GameHarness;
using testing_support::kServerTime;

// Platform events are queued and delivered to a fully started game, and the effects are read from
// its log lines and from need_restart on Base::script. Pausing saves and may mark the game for a
// restart, which is carried out on resume; an open shop, the network overlay or a failed save
// keeps the mark off. The later tests run frames to check the timed saves, whose countdowns move
// with the frames. The fixture needs the time server's reply set before booting, because the start
// waits for it.
class AppEvents : public testing::Test {
  protected:
    void SetUp() override {
        game.http.SetFallback(FakeReply::Text(kServerTime));
        ASSERT_TRUE(game.BootUntilStarted());
    }

    // Queueing alone does nothing yet; delivering right away lets a test check the effect without
    // running a frame.
    void Deliver(platform::AppEvent event) {
        game.engine.QueueAppEvent(event);
        game.engine.DeliverAppEvents();
    }

    GameHarness game;
};

TEST_F(AppEvents, PauseOnThePlanetViewSavesAndRestartsOnResume) {
    // Counts are taken before the event and compared as differences, since booting may already
    // have written the same lines.
    const int saves = game.CountLog("SaveCurrentData...");
    Deliver(platform::AppEvent::Pause);
    EXPECT_EQ(game.CountLog("SaveCurrentData..."), saves + 1);
    EXPECT_TRUE(Base::script->need_restart);

    const int restarts = game.CountLog("RESTARTING!");
    Deliver(platform::AppEvent::Resume);
    EXPECT_EQ(game.CountLog("CheckAndRestart: need_restart..."), 1);
    EXPECT_EQ(game.CountLog("RESTARTING!"), restarts + 1);
    // The restarted run fetches the time again and starts from the saved profile.
    const int fetches = game.CountLogPrefix("TimeClient: Time=");
    // Started() alone does not tell the new run from the old one, so the wait also asks for one
    // more time fetch than before.
    ASSERT_TRUE(
        game.RunUntil([&] { return game.Started() && game.CountLogPrefix("TimeClient: Time=") > fetches; }));
    // The count stays at one over both runs: the second found the profile that the pause had saved
    // and did not create a new one.
    EXPECT_EQ(game.CountLog("Base:  First launch! Creating initial data..."), 1);
}

TEST_F(AppEvents, PauseWithTheShopOpenSavesButDoesNotRestart) {
    platform::Node* shop = game.engine.Scenes().FindByName("ShopPanel");
    ASSERT_NE(shop, nullptr);
    shop->SetActive(true);
    const int saves = game.CountLog("SaveCurrentData...");
    Deliver(platform::AppEvent::Pause);
    Deliver(platform::AppEvent::Resume);
    EXPECT_EQ(game.CountLog("SaveCurrentData..."), saves + 1);
    EXPECT_FALSE(Base::script->need_restart);
    EXPECT_EQ(game.CountLog("CheckAndRestart: need_restart..."), 0);
}

TEST_F(AppEvents, PauseWithTheNetworkOverlayShownDoesNotRestart) {
    platform::Node* overlay = game.engine.Scenes().FindByName("NetworkOverlay");
    ASSERT_NE(overlay, nullptr);
    overlay->SetActive(true);
    Deliver(platform::AppEvent::Pause);
    EXPECT_FALSE(Base::script->need_restart);
}

TEST_F(AppEvents, PauseWhenTheProfileCannotBeSavedDoesNotRestart) {
    // A profile replaced in memory is unsaved; an invalid one cannot be written, so it stays unsaved.
    auto broken = std::make_unique<GameSaveData::AllData>(*Player::GameData());
    broken->valid = 0;
    Player::SetGameData(std::move(broken));
    // The harness fails a test on an undeclared error line, so the expected one is declared before
    // the event that causes it.
    game.ExpectLog(platform::LogLevel::Error, "ValidateData: Bad data: valid=0 planets=[125] mothers=[5]");
    Deliver(platform::AppEvent::Pause);
    EXPECT_EQ(game.CountLog("SaveCurrentData ERROR! Data not valid"), 1);
    EXPECT_FALSE(Base::script->need_restart);
}

TEST_F(AppEvents, FocusLossAndQuitSave) {
    const int saves = game.CountLog("SaveCurrentData...");
    Deliver(platform::AppEvent::FocusLost);
    EXPECT_FALSE(Base::script->game_focused);
    Deliver(platform::AppEvent::FocusGained);
    EXPECT_TRUE(Base::script->game_focused);
    Deliver(platform::AppEvent::Quit);
    // Two saves in all: one for the focus loss and one for quitting, with none for regaining
    // focus.
    EXPECT_EQ(game.CountLog("SaveCurrentData..."), saves + 2);
}

TEST_F(AppEvents, SaveRequestReachesTheDiskOnTheNextFrame) {
    const int autosaves = game.CountLog("AUTOSAVING...");
    // Taking 100 off the countdown uses up the whole interval (5000 frames of 0.02), so the save
    // falls due on the next frame.
    Player::TimeTillSaveMinus(100);
    game.RunFrames(1);
    EXPECT_EQ(game.CountLog("AUTOSAVING..."), autosaves + 1);
    // The countdown loses one fixed step (0.02) a frame: 5000 frames later the next autosave comes by itself.
    game.RunFrames(4990);
    // After 4990 frames 99.8 of the 100 is gone and nothing may be saved yet; the next 20 frames
    // cross the end at frame 5000.
    EXPECT_EQ(game.CountLog("AUTOSAVING..."), autosaves + 1);
    game.RunFrames(20);
    EXPECT_EQ(game.CountLog("AUTOSAVING..."), autosaves + 2);
}

TEST_F(AppEvents, ABurstOfDelayedSaveRequestsSavesOnceAfterTheLast) {
    const int autosaves = game.CountLog("AUTOSAVING...");
    for (int i = 0; i < 3; ++i) {
        // Each request starts the 2 s wait anew. The requests are 30 frames, or 0.5 s, apart, so
        // the first one's own wait would have ended before the check below.
        MyPlayServices::Instance->PrepareDelayedSave(2.0);
        game.RunFrames(30);
    }
    game.RunFrames(60);  // 1.5 s after the last request: still waiting
    EXPECT_EQ(game.CountLog("AUTOSAVING..."), autosaves);
    // That makes 130 frames since the last request, about 2.2 s, just past its wait.
    game.RunFrames(40);
    EXPECT_EQ(game.CountLog("AUTOSAVING..."), autosaves + 1);
    // Five more seconds show that the earlier requests left no save of their own pending.
    game.RunFrames(300);
    EXPECT_EQ(game.CountLog("AUTOSAVING..."), autosaves + 1);
}

TEST(AppEventsBeforeStart, FocusLossBeforeTheGameStartedDoesNotSave) {
    GameHarness game;  // the time server never answers, so the game waits for the clock
    game.ExpectLog(platform::LogLevel::Error, "TimeClient: error");
    game.Boot();
    // Two seconds of frames let the game's script come up while the clock is still missing, which
    // is the state under test.
    game.RunFrames(120);
    ASSERT_NE(Base::script, nullptr);
    game.engine.QueueAppEvent(platform::AppEvent::FocusLost);
    game.engine.DeliverAppEvents();
    EXPECT_EQ(game.CountLog("SaveCurrentData..."), 0);
    // Without this line too, a save that was attempted and rejected would pass unnoticed.
    EXPECT_EQ(game.CountLog("SaveCurrentData ERROR! Data not valid"), 0);
}

}  // namespace
}  // namespace starhold
