// The planet view's map button: its click sound, the save, and the galaxy map after the cloud transition.
#include <gtest/gtest.h>

#include "game/core/base.h"
#include "game/economy/planet.h"
#include "game/map/planet_base.h"
#include "game/map/worldmap.h"
#include "game/ui/bottom_bar_panel.h"
#include "platform/widgets.h"
#include "support/game_harness.h"

namespace starhold {
namespace {

using testing_support::FakeReply;
using testing_support::GameHarness;
using testing_support::kServerTime;

// A booted game is put on an unlocked planet's full view, and the map button is then tapped
// through the interface at its screen position, as a player would. The sound, the save and the new
// zoom target must be there as soon as the click returns, while the galaxy map comes only after
// more frames.
TEST(MapButton, ATapClicksSavesAndOpensTheMap) {
    GameHarness game;
    game.http.SetFallback(FakeReply::Text(kServerTime));
    ASSERT_TRUE(game.BootUntilStarted());
    Base& base = *Base::script;
    Planet& planet = *Base::mainPlanets[0];
    planet.Unlock();
    base.ShowFullPlanet(planet.planetBase);
    game.RunFrames(2);
    // The map must be closed beforehand, or the final wait would succeed without the tap.
    ASSERT_FALSE(Worldmap::Instance->IsActive());
    ASSERT_NE(base.BottomBar().MapButton, nullptr);
    ASSERT_TRUE(base.BottomBar().MapButton->GetNode().ActiveInHierarchy());

    glm::vec2 at{0.0F};
    ASSERT_TRUE(platform::ScreenCenter(base.BottomBar().MapButton->GetNode(), at));
    const int sounds = game.audio.OneShotCount();
    const int saves = game.CountLog("SaveCurrentData...");
    // The zoom target is read before the click because the tap doubles it, and the check is
    // relative to this value.
    const float zoom = base.buildCameraZoomTarget;
    ASSERT_NE(game.engine.Interface().ClickAt(at), nullptr);
    EXPECT_EQ(game.audio.OneShotCount(), sounds + 1);
    EXPECT_EQ(game.audio.LastOneShot(), "grab1");
    EXPECT_EQ(game.CountLog("SaveCurrentData..."), saves + 1) << "saved at once";
    EXPECT_FLOAT_EQ(base.buildCameraZoomTarget, 2.0F * zoom);
    // The map opens at the end of the transition, so up to 600 frames, 10 s at 60 a second, are
    // allowed for it.
    EXPECT_TRUE(game.RunUntil([] { return Worldmap::Instance->IsActive(); }, 600));
}

}  // namespace
}  // namespace starhold
