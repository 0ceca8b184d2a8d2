// Visiting trader ships on the running game: when they come, what taps pay, the legs there and back, and the
// ship button on the planet view.
#include <cmath>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "game/core/base.h"
#include "game/economy/planet.h"
#include "game/economy/trader_ship.h"
#include "game/map/planet_base.h"
#include "game/ui/trader_ship_panel.h"
#include "platform/clock.h"
#include "platform/widgets.h"
#include "support/game_harness.h"

namespace starhold {
namespace {

using testing_support::FakeReply;
using testing_support::GameHarness;
using testing_support::kServerTime;

// Runs the trader ship of the first main planet through its cycle: a wait, a flight to its goal, a
// flight back, and the next wait. The fixture unlocks and shows the planet, creates its ship and
// gives it one building, without which no ship would come. Tests either let the wait run out or
// call EnemySpawn to skip it, then advance frames and compare the ship's times, positions and hit
// points with the engine clock. Taps go through Base or through touch input, and the ship's panel
// is read from the widgets.
class TraderShip : public testing::Test {
  protected:
    void SetUp() override {
        game.http.SetFallback(FakeReply::Text(kServerTime));
        ASSERT_TRUE(game.BootUntilStarted());
        base = Base::script;
        planet = Base::mainPlanets[0];
        ASSERT_NE(planet, nullptr);
        ASSERT_NE(planet->planetBase, nullptr);
        planet->Unlock();  // a new player owns no planet yet
        base->ShowFullPlanet(planet->planetBase);
        // Has to follow Unlock: a planet that is not owned gets no ship, and the assertion below
        // would fail.
        planet->CreateEnemyIfMissing();
        ASSERT_NE(planet->enemy, nullptr);
        SetFirstBuildings(1);
        game.RunFrames(2);
    }

    // Writes the count straight into the planet's own list, so nothing is bought or paid. A failed
    // assertion leaves only this helper and not the test that called it.
    void SetFirstBuildings(int count) {
        std::vector<int>* counts = planet->BuildingCounts();
        ASSERT_NE(counts, nullptr);
        ASSERT_FALSE(counts->empty());
        (*counts)[0] = count;
    }
    // The engine's clock, which advances with the frames run, so that durations do not depend on
    // how fast the test itself executes.
    double Now() { return game.engine.Clock().Time(); }
    Enemy& Ship() { return *planet->enemy; }
    // Frames until the ship is on its way (at most the longest wait and a little).
    bool RunUntilSpawned() {
        return game.RunUntil([this] { return Ship().spawned; },
                             static_cast<int>((Enemy::arriveDelay_max + 1.0F) * 60.0F));
    }
    bool RunUntilGone() {
        // A full leg takes 8 seconds, so 20 seconds of 60 frames cover the way there and back with
        // room to spare.
        return game.RunUntil([this] { return !Ship().spawned; }, 20 * 60);
    }

    GameHarness game;
    Base* base = nullptr;
    Planet* planet = nullptr;
};

TEST_F(TraderShip, NoShipComesUntilThePlanetHasABuildingOfTheFirstKind) {
    SetFirstBuildings(0);
    // Longer than the longest wait, so a ship that ignored the missing building would have come by
    // now.
    game.RunFrames(static_cast<int>((Enemy::arriveDelay_max + 2.0F) * 60.0F));
    EXPECT_FALSE(Ship().spawned);
    EXPECT_NEAR(Ship().last_seen, Now(), 0.02) << "the wait is held at the present";

    SetFirstBuildings(1);
    const double built_at = Now();
    ASSERT_TRUE(RunUntilSpawned());
    // The wait counts from the moment of building: last_seen was kept at the present, so the time
    // spent without a building does not shorten it.
    EXPECT_NEAR(Now() - built_at, Ship().arrive_delay, 0.05);
    EXPECT_GE(Ship().arrive_delay, Enemy::arriveDelay_min);
    EXPECT_LE(Ship().arrive_delay, Enemy::arriveDelay_max);
}

// Every owned planet's ship takes one step a frame while a main planet is shown, none while the map is open.
TEST_F(TraderShip, EachShipIsSteppedOnceAFrameWhileAMainPlanetIsShownAndNeverOnTheMap) {
    // Owned but never shown in this test; its ship has to keep step with the visible one.
    Planet* unseen = Base::mainPlanets[1];
    ASSERT_NE(unseen, nullptr);
    unseen->Unlock();
    unseen->CreateEnemyIfMissing();
    ASSERT_NE(unseen->enemy, nullptr);
    // Steps were already taken during set-up, so only the differences from here on are compared.
    const int64_t shown_steps = Ship().steps;
    const int64_t unseen_steps = unseen->enemy->steps;
    game.RunFrames(30);
    EXPECT_EQ(Ship().steps - shown_steps, 30);
    EXPECT_EQ(unseen->enemy->steps - unseen_steps, 30) << "the ship of a planet not shown moves unseen";

    base->ShowWorldMap();
    const int64_t on_map = Ship().steps;
    game.RunFrames(30);
    EXPECT_EQ(Ship().steps, on_map);
}

TEST_F(TraderShip, CivilizationPicturesByIdWithThePlayersOwnIdGivingTheLast) {
    base->civilizations_sprites = {"civ/a", "civ/b", "civ/c", "civ/d"};
    // An id equal to the avatar gives the last picture; another id is a plain index. With avatar
    // 2, id 0 gives civ/a and id 2 gives civ/d. With avatar 0, id 3 reaches civ/d as an ordinary
    // index. Ids outside the list, -1 and 4, give an empty name.
    const struct {
        int avatar;
        int id;
        const char* picture;
    } cases[] = {{0, 0, "civ/d"}, {0, 1, "civ/b"}, {0, 3, "civ/d"}, {2, 0, "civ/a"},
                 {2, 2, "civ/d"}, {0, -1, ""},     {0, 4, ""},      {3, 4, ""}};
    for (const auto& item : cases) {
        base->player_avatar_id = item.avatar;
        EXPECT_EQ(base->GetEnemyCivilizationSprite(item.id), item.picture)
            << "avatar " << item.avatar << ", id " << item.id;
    }
}

TEST_F(TraderShip, APlanetNotOwnedGetsNoShip) {
    // The fixture unlocks only planet 0, so this one is still without an owner.
    Planet* other = Base::mainPlanets[3];
    ASSERT_NE(other, nullptr);
    ASSERT_FALSE(other->planetBase->IsPlayerOwned());
    other->CreateEnemyIfMissing();
    EXPECT_EQ(other->enemy, nullptr);
}

TEST_F(TraderShip, TenTapsPayTheShareOfTheRemainingHitPointsAndTheTenthTurnsItBack) {
    planet->EnemySpawn();
    // 125 per second makes every other share a half, which goes to the even neighbour.
    const std::vector<int64_t> pays{112, 100, 88, 75, 62, 50, 38, 25, 12, 0};
    for (size_t tap = 0; tap < pays.size(); ++tap) {
        // Set again before each tap, so every share is taken from 125 whatever the tap before did
        // to the rate.
        planet->dps = 125.0F;
        const int64_t before = planet->PermanentScore();
        base->EnemyButtonClick();
        EXPECT_EQ(planet->PermanentScore() - before, pays[tap]) << "tap " << tap + 1;
        EXPECT_EQ(Ship().returning, tap + 1 == pays.size()) << "tap " << tap + 1;
    }
    const int64_t after = planet->PermanentScore();
    base->EnemyButtonClick();  // a ship with no hit points left pays nothing more
    EXPECT_EQ(planet->PermanentScore(), after);
}

TEST_F(TraderShip, AnUntouchedShipTurnsAtItsGoalAndLeavesAfterAFullLegBack) {
    planet->EnemySpawn();
    // Copied now because turning back rewrites the ship's end point.
    const glm::vec2 start = Ship().startPos;
    const double spawned_at = Now();
    ASSERT_TRUE(game.RunUntil([this] { return Ship().returning; }, 10 * 60));
    EXPECT_EQ(Ship().endPos, start);
    EXPECT_NEAR(Now() - spawned_at, Enemy::flyDuration_default, 0.05);
    // At the turn the two times are set anew for the way back, and an untouched ship gets a whole
    // leg again.
    EXPECT_NEAR(Ship().fly_end_time - Ship().spawn_time, Enemy::flyDuration_default, 1e-3);
    const double turned_at = Now();
    ASSERT_TRUE(RunUntilGone());
    EXPECT_NEAR(Now() - turned_at, Enemy::flyDuration_default, 0.05);
    EXPECT_FALSE(Ship().returning);
    EXPECT_NEAR(Ship().last_seen, Now(), 0.02) << "the next wait counts from the leaving";
}

TEST_F(TraderShip, AShipTurnedBackHalfWayNeedsAQuarterLegToLeave) {
    planet->EnemySpawn();
    const glm::vec2 start = Ship().startPos;
    const glm::vec2 goal = Ship().endPos;
    const double spawned_at = Now();
    // Half of the 8 second leg, so the ship is tapped about 4 seconds after it set out.
    ASSERT_TRUE(game.RunUntil([&] { return Now() >= spawned_at + Enemy::flyDuration_default / 2.0; }));
    const glm::vec2 halfway = (start + goal) * 0.5F;
    // The ship flies straight and evenly: at half the time it is within a hundredth of the path's
    // length from the middle.
    EXPECT_LT(glm::length(Ship().curPos - halfway), glm::length(goal - start) * 0.01F);
    for (int tap = 0; tap < 10; ++tap) {
        base->EnemyButtonClick();
    }
    ASSERT_TRUE(Ship().returning);
    // Half the distance remains but only 2 seconds are given for it, a quarter of the full leg, so
    // the ship returns faster than it came.
    EXPECT_NEAR(Ship().fly_end_time - Ship().spawn_time, 2.0F, 0.03F);
    EXPECT_EQ(Ship().endPos, start);
    const double turned_at = Now();
    ASSERT_TRUE(RunUntilGone());
    EXPECT_NEAR(Now() - turned_at, 2.0, 0.05);
}

TEST_F(TraderShip, TheShipButtonFollowsTheShipAndShowsItsHitPointsAndSeconds) {
    ASSERT_NE(base->TraderShip().EnemyButton, nullptr);
    ASSERT_EQ(base->TraderShip().EnemyGoods.size(), 10U);
    EXPECT_FALSE(base->TraderShip().EnemyButton->GetNode().ActiveInHierarchy());
    planet->EnemySpawn();
    game.RunFrames(66);  // 1.1 s on the way
    platform::Node& button = base->TraderShip().EnemyButton->GetNode();
    ASSERT_TRUE(button.ActiveInHierarchy());
    glm::vec2 centre{0.0F};
    ASSERT_TRUE(platform::ScreenCenter(button, centre));
    // The button itself travels with the ship; two pixels are allowed between its centre and the
    // ship's position.
    EXPECT_LT(glm::length(centre - Ship().curPos), 2.0F);
    // Whole seconds are shown and the fraction is dropped, so 6.9 reads 6 and not 7.
    EXPECT_EQ(base->TraderShip().EnemyStrikeText->text, "6");  // 6.9 s of the leg left
    EXPECT_EQ(base->TraderShip().EnemyGoods[0]->sprite, Base::CurrencySprite(planet->id));
    ASSERT_NE(base->TraderShip().EnemyName, nullptr);
    EXPECT_EQ(base->TraderShip().EnemyName->text, Ship().title);
    EXPECT_FALSE(Ship().title.empty());
    // Screen y grows downwards, so a start above the middle has the smaller value and shows the
    // upper panel.
    const bool from_upper = Ship().startPos.y < platform::Screen().size_px.y / 2.0F;
    EXPECT_EQ(base->TraderShip().EnemyInfo_Upper->ActiveSelf(), from_upper);
    EXPECT_EQ(base->TraderShip().EnemyInfo_Lower->ActiveSelf(), !from_upper);

    // A finger on the ship: a tap at once, then one every tenth of a second while it rests there.
    const float hp_before = Ship().hp;
    const double touched_at = Now();
    game.engine.Input().TouchDown(0, centre);
    // Three taps of 10 hit points each: one on touching, then at 0.1 and 0.2 seconds, which is why
    // the third is expected after 0.2 seconds.
    ASSERT_TRUE(game.RunUntil([&] { return Ship().hp <= hp_before - 30.0F; }, 60));
    EXPECT_NEAR(Now() - touched_at, 0.2, 0.04);
    game.engine.Input().TouchUp(0, centre);
    // Ten frames last about 0.17 seconds, longer than the pause between repeated taps, so a repeat
    // that went on after lifting would be noticed.
    game.RunFrames(10);
    EXPECT_FLOAT_EQ(Ship().hp, hp_before - 30.0F) << "lifting the finger adds no tap of its own";
    size_t shown = 0;
    for (const platform::Image* good : base->TraderShip().EnemyGoods) {
        shown += good->GetNode().ActiveSelf() ? 1 : 0;
    }
    // One of the ten goods disappears with each tap, and three taps have been made.
    EXPECT_EQ(shown, 7U);

    planet->KillEnemy();
    // Checked without running a frame: the button is hidden as soon as the ship is removed.
    EXPECT_FALSE(button.ActiveInHierarchy());
}

// From each start point, half way in: the counter, the goods and the owner's panel travel beside the ship,
// all on the screen and clear of the planet's header.
TEST_F(TraderShip, TheShipCarriesItsCounterGoodsAndOwnerOnTheScreen) {
    const TraderShipPanel& panel = base->TraderShip();
    ASSERT_EQ(panel.EnemyStartPoints.size(), 4U);
    platform::Node* header = base->Canvas()->Find("PlanetHeader");
    ASSERT_NE(header, nullptr);
    const platform::Rect header_rect = header->GetComponent<platform::RectTransform>()->ScreenRect();
    const glm::vec2 screen = platform::Screen().size_px;
    const auto rect_of = [](const platform::Node& node) {
        return node.GetComponent<platform::RectTransform>()->ScreenRect();
    };
    for (platform::Node* start : panel.EnemyStartPoints) {
        SCOPED_TRACE(start->Name());
        // The ship of the previous start point is removed first, so each round begins with a fresh
        // one.
        planet->KillEnemy();
        planet->EnemySpawn();
        // Replaces the start chosen by the spawn with the point under test. The current position
        // must follow, and the panel is refreshed afterwards because its upper or lower form
        // depends on the start.
        ASSERT_TRUE(platform::ScreenCenter(*start, Ship().startPos));
        Ship().curPos = Ship().startPos;
        base->ShowCurEnemy();  // the panel for this start
        game.RunFrames(240);   // half the leg
        const platform::Rect ship = rect_of(panel.EnemyButton->GetNode());
        const platform::Node* info =
            panel.EnemyInfo_Upper->ActiveSelf() ? panel.EnemyInfo_Upper : panel.EnemyInfo_Lower;
        ASSERT_TRUE(info->ActiveInHierarchy());
        // The goods and the counter are measured by their parent nodes, so that the whole row and
        // the whole counter have to fit, not just one picture or the digits.
        const platform::Node* goods = panel.EnemyGoods.front()->GetNode().Parent();
        const platform::Node* counter = panel.EnemyStrikeText->GetNode().Parent();
        const platform::Node* button = &panel.EnemyButton->GetNode();
        for (const platform::Node* part : {info, goods, counter, button}) {
            SCOPED_TRACE(part->Name());
            const platform::Rect r = rect_of(*part);
            EXPECT_TRUE(r.min.x >= 0.0F && r.min.y >= 0.0F && r.max.x <= screen.x && r.max.y <= screen.y);
            // With y growing downwards, the header's largest y is its lower edge, and the part
            // must begin at or below it.
            EXPECT_GE(r.min.y, header_rect.max.y) << "over the header";
            // Beside the ship: no further from it than the panel is tall.
            EXPECT_LT(std::max(r.min.y - ship.max.y, ship.min.y - r.max.y), 80.0F);
            // The same measure sideways has to be negative, which means that the two overlap
            // horizontally and the part sits above, below or on the ship.
            EXPECT_LT(std::max(r.min.x - ship.max.x, ship.min.x - r.max.x), 0.0F) << "not across from it";
        }
    }
}

}  // namespace
}  // namespace starhold
