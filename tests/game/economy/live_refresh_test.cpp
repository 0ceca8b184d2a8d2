// What the planet view shows follows the economy within a frame: building buttons and hints after any change
// of a balance, the production line and the storage title after a boost or the extender starts or ends.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/core/base.h"
#include "game/economy/bubble.h"
#include "game/economy/bubble_spawner.h"
#include "game/economy/planet.h"
#include "game/services/localize.h"
#include "game/ui/build_buttons_panel.h"
#include "game/ui/planet_centre_panel.h"
#include "game/ui/planet_header_panel.h"
#include "game/ui/stats_panel.h"
#include "platform/widgets.h"
#include "support/game_harness.h"

namespace starhold {
namespace {

using testing_support::FakeReply;
using testing_support::GameHarness;
using testing_support::kServerTime;

constexpr int kFramesForPop = 20;  // the pop animation lasts 0.1 s of game time

// The planet list is static and belongs to the running game, so this works only after a boot. at()
// throws on an unknown id, and a negative one turns into a huge index and throws too.
Planet& View(int id) {
    return *Base::mainPlanets.at(static_cast<size_t>(id));
}

class LiveRefresh : public testing::Test {
  protected:
    void SetUp() override {
        // The reply is set before the boot so that requests made while starting already get it.
        game.http.SetFallback(FakeReply::Text(kServerTime));
        ASSERT_TRUE(game.BootUntilStarted());
        base = Base::script;
    }

    // Owns main planet `id` with these building counts and balance and shows it.
    Planet& ShowOwned(int id, const std::vector<int>& counts, int64_t balance) {
        Planet& planet = View(id);
        planet.Unlock();
        std::vector<int>& stored = *planet.BuildingCounts();
        // Clearing every kind first leaves those missing from a short list at 0: {5} gives five
        // huts and nothing else. A list longer than kBuildingKinds would write past the end.
        stored.assign(Planet::kBuildingKinds, 0);
        for (size_t k = 0; k < counts.size(); ++k) {
            stored[k] = counts[k];
        }
        planet.SetPermanentScore(balance);
        planet.CreateEnemyIfMissing();
        base->ShowFullPlanet(planet.planetBase);
        // Lets the view settle, so that a test starts from labels and buttons already drawn for
        // this planet.
        game.RunFrames(2);
        return planet;
    }

    std::string ProductionLine(int64_t per_second) const {
        return Base::FormatCurrency(per_second) + Localize("per_sec");
    }

    GameHarness game;
    Base* base = nullptr;
};

// Two huts and one of each kind up to 5 (94 per second): the next hut costs 60.
const std::vector<int> kCounts = {2, 1, 1, 1, 1, 1};
// 50 × 1.1² = 60.5, cut to 60, since two huts already stand.
constexpr int64_t kHutPrice = 60;

TEST_F(LiveRefresh, BuildingButtonsFollowEveryChangeOfTheBalanceWithoutATap) {
    struct Case {
        const char* source;
        int64_t balance;
        std::function<void(GameHarness&, Base&, Planet&)> change;
        bool pressable_after;
    };
    // The starting balances lie on either side of the price of 60: 17 has to rise past it, and 100
    // - 90 = 10 falls below it.
    const Case cases[] = {
        {"a bubble popped", 17,
         [](GameHarness& run, Base&, Planet& planet) {
             planet.SetStorageResources(planet.StorageMax());
             run.RunFrames(1);
             for (Bubble* bubble : planet.bubbleSpawner->bubbles) {
                 if (bubble->IsActive()) {
                     bubble->Pop();
                     // One bubble is enough. If none were active, the balance would stay at 17 and
                     // the check after the change would fail.
                     break;
                 }
             }
             run.RunFrames(kFramesForPop);
         },
         true},
        {"a trader ship tapped", 17,
         [](GameHarness&, Base& controller, Planet& planet) {
             planet.EnemySpawn();
             // 17 + 85 = 102, enough for the hut.
             controller.EnemyButtonClick();  // 90 % of a second's production: 85
         },
         true},
        {"resources given", 17, [](GameHarness&, Base&, Planet& planet) { planet.AddPermanentScore(1125); },
         true},
        {"a payment", 100, [](GameHarness&, Base&, Planet& planet) { planet.AddPermanentScore(-90, false); },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        Planet& planet = ShowOwned(0, kCounts, c.balance);
        ASSERT_EQ(planet.buildings_price[0], kHutPrice);
        const platform::Button& hut = *base->BuildButtons().buildingButtons[0].button;
        // The button must start in the opposite state, otherwise the last check could pass without
        // any refresh.
        ASSERT_EQ(hut.interactable, !c.pressable_after);
        c.change(game, *base, planet);
        // Checks the balance apart from the button, so a change that paid too little is not
        // mistaken for a view that failed to follow.
        ASSERT_EQ(planet.PermanentScore() >= kHutPrice, c.pressable_after) << planet.PermanentScore();
        // A single frame and no call to UpdateBuildingsButtons: the view has to notice the change
        // by itself.
        game.RunFrames(1);
        EXPECT_EQ(hut.interactable, c.pressable_after);
    }
}

TEST_F(LiveRefresh, TheTapHintAndTheGoldLabelFollowTheirBalances) {
    ShowOwned(0, {}, 0);
    ASSERT_TRUE(base->Centre().TapHint->ActiveSelf()) << "a new planet asks for taps";
    View(0).AddPermanentScore(60);
    game.RunFrames(1);
    EXPECT_FALSE(base->Centre().TapHint->ActiveSelf());
    EXPECT_TRUE(base->BuildButtons().FirstBuildingHint->ActiveSelf()) << "60 pays for the first hut";

    base->SaveGold(777);
    game.RunFrames(1);
    EXPECT_EQ(base->Stats().GoldText->text, "777");
}

TEST_F(LiveRefresh, BoostsAndTheExtenderShowInTheProductionLineAndStorageAtOnce) {
    // The order matters: the planet shown last is the one the header describes, so planet 0 has to
    // come second.
    ShowOwned(1, {1}, 0);                   // another planet, producing 2 per second
    Planet& planet = ShowOwned(0, {5}, 0);  // 5 per second
    ASSERT_EQ(base->Header().DPSText->text, ProductionLine(5));

    base->AddBoostTime(1, 0, 2);
    game.RunFrames(1);
    EXPECT_EQ(planet.dps, 10.0F);
    EXPECT_EQ(View(1).dps, 4.0F) << "a boost doubles every planet";
    EXPECT_EQ(base->Header().DPSText->text, ProductionLine(10));
    // 600 s of 10 per second; amounts below 10000 are written out in full.
    EXPECT_EQ(base->Header().StorageTitleText->text, Localize("STORAGE") + " (6000)");

    // Only the difference counts, so lines logged earlier do not matter.
    const int removed = game.CountLog("Boost REMOVED");
    game.engine.Clock().JumpRealTime(3601.0);  // the hour is over
    game.RunFrames(1);
    EXPECT_EQ(game.CountLog("Boost REMOVED"), removed + 1);
    EXPECT_EQ(planet.dps, 5.0F);
    EXPECT_EQ(base->Header().DPSText->text, ProductionLine(5));

    base->AddPermanentExtender();
    game.RunFrames(1);
    // 14400 × 5 = 72000, which the short form writes as 72k.
    EXPECT_EQ(base->Header().StorageTitleText->text, Localize("STORAGE") + " (72k)")
        << "14400 s of 5 per second";
}

}  // namespace
}  // namespace starhold
