// Stepping between the main planets on the running game: the steps wrap around at both ends, although the
// arrows hide there so a player never takes the wrap; what is shown is remembered when the player owns it;
// the camera keeps the planet shown in the middle of the screen.
#include <gtest/gtest.h>

#include "game/core/base.h"
#include "game/economy/planet.h"
#include "game/ui/planet_header_panel.h"
#include "platform/preferences.h"
#include "platform/render.h"
#include "platform/services.h"
#include "platform/widgets.h"
#include "support/game_harness.h"

namespace starhold {
namespace {

using testing_support::FakeReply;
using testing_support::GameHarness;
using testing_support::kServerTime;

class PlanetNavigation : public testing::Test {
  protected:
    void SetUp() override {
        game.http.SetFallback(FakeReply::Text(kServerTime));
        ASSERT_TRUE(game.BootUntilStarted());
        base = Base::script;
    }

    void Show(int id) {
        base->ShowFullPlanet(Base::mainPlanets.at(static_cast<size_t>(id))->planetBase);
        game.RunFrames(2);
    }

    GameHarness game;
    Base* base = nullptr;
};

TEST_F(PlanetNavigation, StepsWrapAtBothEndsWhereTheArrowsHide) {
    for (Planet* planet : Base::mainPlanets) {
        planet->Unlock();
    }
    struct Case {
        int from;
        bool next;  // NextPlanetView, else PreviousPlanetView
        int to;
        bool left_shown;
        bool right_shown;
    };
    const Case cases[] = {
        {4, true, 0, false, true},
        {0, false, 4, true, false},
        {2, true, 3, true, true},
        {2, false, 1, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + (c.next ? " next" : " previous"));
        Show(c.from);
        c.next ? base->NextPlanetView() : base->PreviousPlanetView();
        game.RunFrames(2);
        EXPECT_EQ(base->GetCurPlanetID(), c.to);
        EXPECT_EQ(platform::Current().prefs->GetInt("curPlanetId", -1), c.to);
        EXPECT_EQ(base->Header().PlanetLeftButton->GetNode().ActiveSelf(), c.left_shown);
        EXPECT_EQ(base->Header().PlanetRightButton->GetNode().ActiveSelf(), c.right_shown);
    }
}

TEST_F(PlanetNavigation, APlanetNotOwnedIsShownButNotRemembered) {
    game.ExpectLog(platform::LogLevel::Error, "cur not owned");
    Show(0);
    base->PreviousPlanetView();  // planet 4, not bought
    game.RunFrames(2);
    EXPECT_EQ(base->GetCurPlanetID(), 4);
    EXPECT_EQ(platform::Current().prefs->GetInt("curPlanetId", -1), 0);
}

TEST_F(PlanetNavigation, EachPlanetIsShownInTheMiddleOfTheScreen) {
    for (Planet* planet : Base::mainPlanets) {
        planet->Unlock();
    }
    platform::Node* camera_node = platform::Current().scenes->FindByName("BuildCamera");
    ASSERT_NE(camera_node, nullptr);
    const auto* camera = camera_node->GetComponent<platform::Camera>();
    ASSERT_NE(camera, nullptr);
    const glm::vec2 screen = platform::Screen().size_px;
    for (const int id : {0, 1, 4, 2}) {
        SCOPED_TRACE(id);
        Show(id);
        game.RunFrames(120);  // the camera eases over to the planet
        const glm::vec3 centre =
            Base::mainPlanets[static_cast<size_t>(id)]->GetNode().GetTransform().WorldPosition();
        const glm::vec3 on_screen = platform::WorldToScreenPoint(*camera, centre, screen);
        EXPECT_NEAR(on_screen.x, screen.x / 2.0F, 2.0F) << "pixels from the left edge";
    }
}

}  // namespace
}  // namespace starhold
