// The loading screen's bar on a first launch: it moves while the time server keeps the start waiting, stops
// short of the clock's share until the time arrives, and never goes back, not even across the restart that
// follows the new profile.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/core/base.h"
#include "game/time/time_client.h"
#include "game/ui/loading_progress.h"
#include "platform/widgets.h"
#include "support/game_harness.h"

namespace starhold {
namespace {

using testing_support::FakeReply;
using testing_support::GameHarness;
using testing_support::kServerTime;

// The bar of the loading screen in front, or a negative value without one.
float Bar() {
    platform::Node* screen = Base::LoadingScreen;
    platform::Node* bar = screen != nullptr ? screen->Find("Progress") : nullptr;
    const auto* slider = bar != nullptr ? bar->GetComponent<platform::Slider>() : nullptr;
    return slider != nullptr ? slider->Value() : -1.0F;
}

TEST(LoadingProgress, TheBarFollowsTheStartAndNeverGoesBack) {
    GameHarness game;
    game.http.Queue(FakeReply::Refused());  // two failed attempts, 3 s apart
    game.http.Queue(FakeReply::Refused());
    game.http.SetFallback(FakeReply::Text(kServerTime));
    game.ExpectLog(platform::LogLevel::Error, "TimeClient: error");
    game.Boot();
    float last = 0.0F;
    float before_clock = 0.0F;
    bool restarted = false;
    ASSERT_TRUE(game.RunUntil(
        [&] {
            const float bar = Bar();
            if (bar < 0.0F || Base::LoadingScreen == nullptr || !Base::LoadingScreen->ActiveInHierarchy()) {
                return game.Started();
            }
            EXPECT_GE(bar, last) << "the bar went back";
            last = bar;
            restarted = restarted || game.CountLog("RESTARTING!") > 0;
            if (!TimeClient::connected && !restarted) {
                before_clock = bar;
            }
            return game.Started();
        },
        60 * 60));
    EXPECT_GT(before_clock, 0.05F) << "the wait for the server shows some life";
    EXPECT_LT(before_clock, LoadingProgress::DoneShare({.clock = true}));
    EXPECT_TRUE(restarted);
    EXPECT_GT(last, LoadingProgress::DoneShare({.clock = true})) << "past the clock when the game starts";
}

}  // namespace
}  // namespace starhold
