// Resource, protein and rebel bubbles on the running game: how many show, what they carry, and popping them
// with a finger.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/core/base.h"
#include "game/economy/bubble_cells.h"
#include "game/economy/bubble_spawner.h"
#include "game/economy/planet.h"
#include "game/map/planet_base.h"
#include "game/map/worldmap.h"
#include "game/services/localize.h"
#include "game/ui/bubble_areas_panel.h"
#include "game/ui/planet_centre_panel.h"
#include "game/ui/screen_place.h"
#include "game/ui/smooth_random_move.h"
#include "platform/widgets.h"
#include "support/game_harness.h"

namespace starhold {
namespace {

using testing_support::FakeReply;
using testing_support::GameHarness;
using testing_support::kServerTime;

// At 60 frames a second 0.1 s is 6 frames; 20 leave a margin.
constexpr int kFramesForPop = 20;  // the pop animation lasts 0.1 s of game time

// Boots a whole game for each test and shows main planet 0 with a storage of fixed size.
// Production starts at zero, so the amount in the storage stays put until a test changes it or
// pops a bubble, and the numbers expected below are exact.
class Bubbles : public testing::Test {
  protected:
    void SetUp() override {
        game.http.SetFallback(FakeReply::Text(kServerTime));
        ASSERT_TRUE(game.BootUntilStarted());
        base = Base::script;
        planet = Base::mainPlanets[0];
        ASSERT_NE(planet, nullptr);
        ASSERT_NE(planet->bubbleSpawner, nullptr);
        // Planet 0 is not bought here: showing it is logged, and its bubbles work all the same.
        game.ExpectLog(platform::LogLevel::Error, "cur not owned");
        // Bubbles of a planet that is not the current one are switched off, so planet 0 has to be
        // shown before a test looks at its spawner.
        base->ShowFullPlanet(planet->planetBase);
        game.RunFrames(2);
        // No buildings, so no production: the storage holds 2000 and nothing accrues meanwhile.
        planet->storageTimeNormal = 2000;
        ASSERT_EQ(planet->dps, 0.0F);
        ASSERT_EQ(planet->StorageMax(), 2000);
        spawner = planet->bubbleSpawner;
    }

    // The number, size and content of the bubbles are brought up to date in a frame, so one runs
    // after the change.
    void SetStorage(int64_t amount) {
        planet->SetStorageResources(amount);
        game.RunFrames(1);
    }
    // The list holds for the moment it is taken. Popped bubbles become inactive but stay in the
    // area, so a test may go on using these pointers and ask IsActive again.
    std::vector<Bubble*> Active(const BubbleSpawner& area) const {
        std::vector<Bubble*> active;
        for (Bubble* bubble : area.bubbles) {
            if (bubble->IsActive()) {
                active.push_back(bubble);
            }
        }
        return active;
    }
    // A finger's tap on the bubble, then the frames its pop animation takes.
    void TapBubble(const Bubble& bubble) {
        // The point is read once, and finger down and up both come before the next frame, so the
        // bubble cannot drift away between them.
        const glm::vec2 at = bubble.ScreenPoint();
        game.engine.Input().TouchDown(1, at);
        game.engine.Input().TouchUp(1, at);
        game.RunFrames(kFramesForPop);
    }
    // An area of its own with `count` bubbles, bound to main planet 0 (the scene's area is hidden).
    BubbleSpawner& OwnArea(int count) {
        planet->bubbleSpawner->SetActive(false);
        platform::Node* root = base->BubbleAreas().BubblesRoot;
        platform::Node& area = root->AddChild("TestArea");
        area.AddComponent<platform::RectTransform>().Stretch();
        // The spawner is not handed the bubbles; it finds them under its own node, so they are put
        // there before it is added and bound.
        for (int i = 0; i < count; ++i) {
            platform::Node& node = area.AddChild("Bubble" + std::to_string(i));
            auto& rect = node.AddComponent<platform::RectTransform>();
            rect.anchor_min = rect.anchor_max = glm::vec2(0.0F);
            rect.size_delta = {150.0F, 150.0F};
            node.AddComponent<platform::Image>();
            node.AddComponent<Bubble>();
        }
        auto& own = area.AddComponent<BubbleSpawner>();
        own.Init(planet->planetBase, BubbleType::Resource);
        return own;
    }

    GameHarness game;
    Base* base = nullptr;
    Planet* planet = nullptr;
    BubbleSpawner* spawner = nullptr;
};

TEST_F(Bubbles, TheFillDecidesHowManyShowAndTheyNeverShrinkWhileAlive) {
    ASSERT_EQ(spawner->bubbles.size(), 8U);
    SetStorage(0);
    EXPECT_EQ(spawner->GetNumActive(), 0) << "an empty storage shows no bubble";

    SetStorage(2000);
    ASSERT_EQ(spawner->GetNumActive(), 8);
    for (const Bubble* bubble : Active(*spawner)) {
        EXPECT_FLOAT_EQ(bubble->Scale(), 1.0F);
        // The shown bubbles share the storage evenly: 2000 / 8 = 250. At half full four of the
        // eight show, and 1000 / 4 gives 250 again.
        EXPECT_EQ(bubble->longRes, 250);
        EXPECT_EQ(bubble->text->text, Base::FormatCurrency(250));
    }

    SetStorage(1000);  // half full: four bubbles would be 0.75, but the living ones keep their size
    ASSERT_EQ(spawner->GetNumActive(), 4);
    for (const Bubble* bubble : Active(*spawner)) {
        EXPECT_FLOAT_EQ(bubble->Scale(), 1.0F);
        EXPECT_EQ(bubble->longRes, 250);
    }

    // Emptying first switches the living bubbles off. One that lived on would keep its scale of 1
    // and hide the small one expected next.
    SetStorage(0);
    SetStorage(1);  // a fresh bubble at the smallest fill
    const std::vector<Bubble*> one = Active(*spawner);
    ASSERT_EQ(one.size(), 1U);
    // The scale grows from 0.5 near empty over 0.75 at half to 1 when full. For 1 of 2000 that is
    // about 0.50025, within the tolerance.
    EXPECT_NEAR(one[0]->Scale(), 0.5F, 1e-3F);
    EXPECT_EQ(one[0]->longRes, 1);
    // It appeared inside its area.
    const platform::Rect area = spawner->GetNode().GetComponent<platform::RectTransform>()->CanvasRect();
    const platform::Rect own = one[0]->rt->CanvasRect();
    EXPECT_TRUE(area.Contains(own.min) && area.Contains(own.max));
}

TEST(BubbleCells, EveryBubbleHasACellThatHoldsAllOfIt) {
    struct Case {
        const char* name;
        glm::vec2 area;
        int bubbles;
        int columns;  // the roomiest grid
        int rows;
    } const cases[] = {
        {"the room around the planet on a 9:16 phone", {1048.0F, 614.0F}, 8, 4, 2},
        {"a taller phone (9:20)", {1048.0F, 827.0F}, 8, 3, 3},
        {"a narrow strip: one row", {1600.0F, 200.0F}, 8, 8, 1},
        {"one bubble", {1048.0F, 614.0F}, 1, 1, 1},
    };
    const glm::vec2 bubble{170.0F, 170.0F};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The expected grids are those whose cells have the largest shorter side. For 1048 by 614,
        // four by two gives 262 by 307, three by three only 349 by 205. For 1048 by 827, three by
        // three gives 349 by 276 and beats 262 by 414.
        const BubbleCells cells = LayOutBubbleCells(c.area, bubble, c.bubbles);
        EXPECT_EQ(cells.columns, c.columns);
        EXPECT_EQ(cells.rows, c.rows);
        EXPECT_GE(cells.Count(), c.bubbles);
        EXPECT_GE(cells.cell.x, bubble.x);
        EXPECT_GE(cells.cell.y, bubble.y);
        // The centres a cell allows keep the whole bubble inside that cell and the area.
        for (int i = 0; i < cells.Count(); ++i) {
            // A centre may lie anywhere from CentreMin to CentreMin plus CentreSpan. Half a
            // bubble, 85, is taken off at the low end and added at the high end to get the
            // outermost edges the bubble can reach.
            const glm::vec2 low = cells.CentreMin(i, bubble) - bubble * 0.5F;
            const glm::vec2 high = cells.CentreMin(i, bubble) + cells.CentreSpan(bubble) + bubble * 0.5F;
            EXPECT_GE(low.x, 0.0F);
            EXPECT_GE(low.y, 0.0F);
            EXPECT_LE(high.x, c.area.x + 0.01F);
            EXPECT_LE(high.y, c.area.y + 0.01F);
        }
    }
    // An area too small for them all still gives every bubble a cell, inside the area.
    const BubbleCells tight = LayOutBubbleCells({300.0F, 300.0F}, bubble, 8);
    // Only one whole bubble of 170 fits into 300 by 300, so the cells cannot hold a bubble each.
    // The count and the height of the last cell's lowest centre are what is asked here.
    EXPECT_GE(tight.Count(), 8);
    EXPECT_LE(tight.CentreMin(tight.Count() - 1, bubble).y, 300.0F);
}

// On screens of several shapes, a full storage's bubbles drift for a while: each stays in the room around the
// planet, clear of the header, the side buttons, the building buttons and the bars, and none covers another.
TEST_F(Bubbles, AFullStoragesBubblesKeepClearOfTheInterfaceAndOfEachOther) {
    const platform::ScreenMetrics start = platform::Screen();
    const glm::vec2 screens[] = {
        {1080.0F, 1920.0F}, {1080.0F, 2400.0F}, {540.0F, 960.0F}, {1920.0F, 1080.0F}};
    const char* const kInterface[] = {
        "StatsPanel",
        "PlanetUI/PlanetHeader/PlanetText",
        "PlanetUI/PlanetHeader/Score",
        "PlanetUI/PlanetHeader/ProductionLine",
        "PlanetUI/PlanetHeader/StorageBar",
        "PlanetUI/PlanetHeader/PlanetLeftButton",
        "PlanetUI/PlanetHeader/PlanetRightButton",
        "PlanetUI/BuildButtons",
        "PlanetUI/BottomPanel",
    };
    // The edges give way by half a pixel, so rectangles that merely touch do not count. With a's
    // right edge at 100, b starting at 99.6 is clear of it, and b starting at 99 is not.
    const auto overlap = [](const platform::Rect& a, const platform::Rect& b) {
        return a.min.x < b.max.x - 0.5F && b.min.x < a.max.x - 0.5F && a.min.y < b.max.y - 0.5F &&
               b.min.y < a.max.y - 0.5F;
    };
    platform::Node* safe = base->Canvas()->Find("SafeAreaPanel");
    ASSERT_NE(safe, nullptr);
    for (const glm::vec2 screen : screens) {
        SCOPED_TRACE(testing::Message() << screen.x << "x" << screen.y);
        platform::Screen().size_px = screen;
        platform::Screen().safe_area_px = {{0.0F, 0.0F}, screen};
        // Emptying and refilling makes all eight bubbles appear afresh in the area as this screen
        // lays it out, instead of carrying over the places from the screen before.
        SetStorage(0);
        SetStorage(2000);
        ASSERT_EQ(spawner->GetNumActive(), 8);
        const platform::Rect area = spawner->GetNode().GetComponent<platform::RectTransform>()->CanvasRect();
        for (int step = 0; step < 30; ++step) {
            game.RunFrames(12);  // six seconds in all: a few new drift points each
            const std::vector<Bubble*> shown = Active(*spawner);
            ASSERT_EQ(shown.size(), 8U);
            for (size_t i = 0; i < shown.size(); ++i) {
                const platform::Rect own = shown[i]->rt->CanvasRect();
                ASSERT_TRUE(own.min.x >= area.min.x - 0.5F && own.min.y >= area.min.y - 0.5F &&
                            own.max.x <= area.max.x + 0.5F && own.max.y <= area.max.y + 0.5F)
                    << "bubble " << i << " left its area at step " << step;
                for (size_t j = i + 1; j < shown.size(); ++j) {
                    ASSERT_FALSE(overlap(own, shown[j]->rt->CanvasRect()))
                        << "bubbles " << i << " and " << j << " at step " << step;
                }
                for (const char* path : kInterface) {
                    // A path that no longer exists fails the test by name, so a renamed panel
                    // cannot drop out of the check unnoticed.
                    const platform::Node* node = safe->FindPath(path);
                    ASSERT_NE(node, nullptr) << path;
                    ASSERT_FALSE(overlap(own, node->GetComponent<platform::RectTransform>()->CanvasRect()))
                        << "bubble " << i << " over " << path << " at step " << step;
                }
            }
        }
    }
    platform::Screen() = start;
}

TEST_F(Bubbles, PoppingOneOfThreeMovesItsIntegerShare) {
    // Five bubbles at half a storage would be 2.5, and three show: a started bubble counts as a
    // whole one.
    BubbleSpawner& area = OwnArea(5);
    SetStorage(1000);
    const std::vector<Bubble*> shown = Active(area);
    ASSERT_EQ(shown.size(), 3U);
    for (const Bubble* bubble : shown) {
        EXPECT_EQ(bubble->longRes, 333);
    }
    const int64_t balance = planet->PermanentScore();
    TapBubble(*shown[0]);
    EXPECT_EQ(planet->PermanentScore(), balance + 333);
    // 1000 / 3 is 333 with 1 left over, which stays in the storage: 1000 - 333 = 667. That is a
    // third of 2000, or 1.67 of five bubbles, so two show, and 667 / 2 is again 333.
    EXPECT_EQ(planet->StorageResources(), 667);
    EXPECT_EQ(area.GetNumActive(), 2);
    for (const Bubble* bubble : Active(area)) {
        EXPECT_EQ(bubble->longRes, 333);
    }
}

TEST_F(Bubbles, ASwipeAcrossSeveralBubblesPopsEachOfThem) {
    SetStorage(2000);
    std::vector<Bubble*> shown = Active(*spawner);
    ASSERT_EQ(shown.size(), 8U);
    // Four in a row across the swipe, four on a row above it; no drifting while the finger moves.
    for (size_t i = 0; i < shown.size(); ++i) {
        shown[i]->movement->SetEnabled(false);
        // The centres in the swiped row are 180, 380, 580 and 780. The finger is seen at 300, 580,
        // 860 and 1000, so the path between two frames has to count, not just the points.
        const float x = 180.0F + 200.0F * static_cast<float>(i % 4);
        ui::PlaceAtScreenPoint(shown[i]->GetNode(), {x, i < 4 ? 800.0F : 560.0F});
    }
    const int64_t balance = planet->PermanentScore();
    engine::InputState& input = game.engine.Input();
    input.TouchDown(2, {20.0F, 800.0F});
    game.RunFrames(1);
    for (const float x : {300.0F, 580.0F, 860.0F, 1000.0F}) {  // frames far apart: 280 px per frame
        input.TouchMove(2, {x, 800.0F});
        game.RunFrames(1);
    }
    input.TouchUp(2, {1000.0F, 800.0F});
    game.RunFrames(kFramesForPop);

    for (size_t i = 0; i < shown.size(); ++i) {
        // Indices 0 to 3 were crossed, 4 to 7 were not. The 1000 left in the storage calls for
        // four bubbles, which is the number still alive, so the fill switches none of them on or
        // off.
        EXPECT_EQ(shown[i]->IsActive(), i >= 4) << "bubble " << i;
    }
    EXPECT_EQ(planet->PermanentScore(), balance + 4 * 250);
    EXPECT_EQ(planet->StorageResources(), 1000);
}

TEST_F(Bubbles, ProteinPaysTimesTheWholeProductionOfItsMainPlanet) {
    planet->bubbleSpawner->SetActive(false);
    BubbleSpawner* protein = base->BubbleAreas().proteinBubbles;
    ASSERT_NE(protein, nullptr);
    protein->SetPlanet(planet->planetBase);
    protein->SetActive(true);
    planet->dps = 7.6F;
    planet->planetBase->SetProtein(40);
    game.RunFrames(1);
    const std::vector<Bubble*> shown = Active(*protein);
    ASSERT_EQ(shown.size(), 1U);
    EXPECT_EQ(shown[0]->longRes, 40);

    const int64_t balance = planet->PermanentScore();
    game.engine.Interface().ClickAt(shown[0]->ScreenPoint());
    game.RunFrames(kFramesForPop);
    // Production counts in whole units: 40 protein times 7, not times 7.6, is 280.
    EXPECT_EQ(planet->PermanentScore(), balance + 280);
    EXPECT_EQ(planet->planetBase->protein(), 0);
    EXPECT_EQ(protein->GetNumActive(), 0);
}

// Under one per second of production a protein bubble still pays one a unit, not nothing for its protein.
TEST_F(Bubbles, ProteinPaysOneAUnitEvenUnderOnePerSecondOfProduction) {
    planet->bubbleSpawner->SetActive(false);
    BubbleSpawner* protein = base->BubbleAreas().proteinBubbles;
    ASSERT_NE(protein, nullptr);
    protein->SetPlanet(planet->planetBase);
    protein->SetActive(true);
    // A unit pays the whole part of the production, but at least 1: 0.99 gives 40 * 1 = 40, 2.5
    // gives 40 * 2 = 80.
    const struct {
        float dps;
        int64_t pays;
    } cases[] = {{0.0F, 40}, {0.4F, 40}, {0.99F, 40}, {1.0F, 40}, {2.5F, 80}};
    for (const auto& item : cases) {
        planet->dps = item.dps;
        planet->planetBase->SetProtein(40);
        game.RunFrames(1);
        const std::vector<Bubble*> shown = Active(*protein);
        ASSERT_EQ(shown.size(), 1U) << item.dps;
        const int64_t balance = planet->PermanentScore();
        game.engine.Interface().ClickAt(shown[0]->ScreenPoint());
        game.RunFrames(kFramesForPop);
        EXPECT_EQ(planet->PermanentScore(), balance + item.pays) << item.dps << " per second";
        EXPECT_EQ(planet->planetBase->protein(), 0) << item.dps << " per second";
    }
}

TEST_F(Bubbles, RebelPicturesAndTheRebelBubbleOfAColony) {
    struct Case {
        float rebels;
        bool cloud_only;
        std::string sprite;
    };
    // With the flag off, 5 still gives no picture and 6 the first. The flag lifts a small number
    // to the middle cloud, even 0. The exact limits for the second and third cloud are not pinned
    // here.
    const std::vector<Case> cases{
        {4.0F, false, ""},
        {5.0F, false, ""},
        {6.0F, false, "icon/cloud/1"},
        {21.0F, false, "icon/cloud/2"},
        {60.0F, false, "icon/cloud/3"},
        {4.0F, true, "icon/cloud/2"},
        {0.0F, true, "icon/cloud/2"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(base->BubbleSpriteByRebels(c.rebels, c.cloud_only), c.sprite) << c.rebels;
    }
    EXPECT_EQ(base->BubbleSpriteByUnits(5.0F), "");
    EXPECT_EQ(base->BubbleSpriteByUnits(6.0F), "icon/cloud/2");
    EXPECT_EQ(base->BubbleSpriteByUnits(50.0F), "icon/cloud/3");

    PlanetBase* colony = Worldmap::GetBaseByID(5);
    ASSERT_NE(colony, nullptr);
    // 4 alone would give no picture, so the cloud seen below comes from the cloud-only rule.
    colony->SetLocalRebels(4.0F);
    BubbleSpawner* evil = base->BubbleAreas().evilBubbles;
    ASSERT_NE(evil, nullptr);
    evil->SetPlanet(colony);
    evil->SetActive(true);
    // The colony has to be the current planet before the frame runs, or its bubble would be
    // switched off.
    Base::SetCurrentPlanetBase(colony);
    game.RunFrames(1);
    const std::vector<Bubble*> shown = Active(*evil);
    ASSERT_EQ(shown.size(), 1U);
    EXPECT_EQ(shown[0]->intRes, 4);
    EXPECT_EQ(shown[0]->image->sprite, "icon/cloud/2") << "rebel bubbles show at least the middle cloud";
    EXPECT_EQ(shown[0]->text->text, Localize("rebels") + "\n4%");

    game.engine.Interface().ClickAt(shown[0]->ScreenPoint());
    game.RunFrames(kFramesForPop);
    EXPECT_EQ(colony->localRebels(), 0.0F);
    EXPECT_EQ(evil->GetNumActive(), 0);

    game.ExpectLog(platform::LogLevel::Error, "Wrong bubble type");
    const int errors = game.CountLog("Wrong bubble type");
    evil->bubble_type = static_cast<BubbleType>(7);
    EXPECT_EQ(evil->GetMaxValue(), 0);
    EXPECT_EQ(game.CountLog("Wrong bubble type"), errors + 1);
}

TEST_F(Bubbles, BubblesOfAPlanetNotShownAreSwitchedOffAndPayWhatTheyHeld) {
    SetStorage(2000);
    std::vector<Bubble*> shown = Active(*spawner);
    ASSERT_EQ(shown.size(), 8U);
    const int64_t balance = planet->PermanentScore();
    shown[0]->Pop();  // its animation is running when the view moves on
    Base::SetCurrentPlanetBase(Worldmap::GetBaseByID(5));
    game.RunFrames(1);
    EXPECT_EQ(spawner->GetNumActive(), 0);
    EXPECT_EQ(planet->PermanentScore(), balance + 250) << "a bubble switched off mid-pop pops at once";
    // Just the bubble being popped pays: 2000 - 250 = 1750. The other seven are switched off and
    // their share stays in the storage.
    EXPECT_EQ(planet->StorageResources(), 1750);
}

TEST_F(Bubbles, TheTapHintShowsOnTheFirstPlanetUntilItHasABuildingOrTenInBalance) {
    ASSERT_NE(base->Centre().TapHint, nullptr);
    ASSERT_EQ(planet->BuildingCount(0), 0);
    ASSERT_EQ(Base::CurrentPlanet(), planet->planetBase);
    planet->planetBase->SetOwner(1);  // before the player buys it: no hint
    base->CheckFirstTapHint();
    EXPECT_FALSE(base->Centre().TapHint->ActiveSelf());
    planet->Unlock();
    struct Case {
        int64_t balance;
        bool shown;
    };
    // The limit is 10: at 9 the hint shows, at 10 it is gone.
    for (const Case c : {Case{0, true}, Case{9, true}, Case{10, false}}) {
        planet->SetPermanentScore(c.balance);
        base->CheckFirstTapHint();
        EXPECT_EQ(base->Centre().TapHint->ActiveSelf(), c.shown) << c.balance;
    }
    // With the balance back at 0 planet 0 would show the hint again, so what hides it below is the
    // change of planet.
    planet->SetPermanentScore(0);
    Base::SetCurrentPlanetBase(Base::mainPlanets[1]->planetBase);
    base->CheckFirstTapHint();
    EXPECT_FALSE(base->Centre().TapHint->ActiveSelf()) << "only on the first planet";
}

}  // namespace
}  // namespace starhold
