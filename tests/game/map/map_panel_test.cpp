// The galaxy map's bottom panel on the running game: a planet the player does not own reads calm, in the
// interface's own panel with a title that stands out; the player's own planet reads as theirs.
#include <gtest/gtest.h>

#include "game/core/base.h"
#include "game/economy/planet.h"
#include "game/map/planet_base.h"
#include "game/map/worldmap.h"
#include "game/ui/map_panel.h"
#include "platform/widgets.h"
#include "support/game_harness.h"

namespace starhold {
namespace {

using testing_support::FakeReply;
using testing_support::GameHarness;
using testing_support::kServerTime;

float Luminance(platform::Color c) {
    return 0.2126F * c.r + 0.7152F * c.g + 0.0722F * c.b;
}

TEST(MapPanel, APlanetNotOwnedReadsCalmWithItsTitleStandingOutAndTheOwnReadsAsTheirs) {
    GameHarness game;
    game.http.SetFallback(FakeReply::Text(kServerTime));
    ASSERT_TRUE(game.BootUntilStarted());
    const MapPanel& panel = Worldmap::Panel();
    ASSERT_NE(panel.MapPanel_Bottom, nullptr);
    ASSERT_NE(panel.MapPanel_Title, nullptr);
    const auto bottom = [&] { return panel.MapPanel_Bottom->GetComponent<platform::Image>()->color; };

    PlanetBase& first = *Base::mainPlanets[0]->planetBase;
    ASSERT_FALSE(first.IsPlayerOwned());
    Base::script->ShowMapPanel(&first);
    const platform::Color others = bottom();
    EXPECT_LE(others.r, others.b) << "a planet for sale is no danger: no red panel";
    EXPECT_GT(others.a, 0.9F);
    EXPECT_GT(Luminance(panel.MapPanel_Title->color) - Luminance(others), 0.5F) << "the title reads";

    Base::mainPlanets[0]->Unlock();
    Base::script->ShowMapPanel(&first);
    EXPECT_NE(bottom(), others) << "the player's own planet looks different";
    EXPECT_GT(Luminance(panel.MapPanel_Title->color) - Luminance(bottom()), 0.3F) << "the title reads";
}

}  // namespace
}  // namespace starhold
