// The interface's panels on the running game: every widget a layout builds is found by its panel's look-up,
// and a missing one is logged with its path.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/core/base.h"
#include "game/map/worldmap.h"
#include "game/ui/map_panel.h"
#include "game/ui/planet_header_panel.h"
#include "game/ui/shop_panel.h"
#include "game/ui/stats_panel.h"
#include "game/ui/trader_ship_panel.h"
#include "platform/log.h"
#include "platform/widgets.h"
#include "support/game_harness.h"

namespace starhold {
namespace {

using testing_support::FakeReply;
using testing_support::GameHarness;
using testing_support::kServerTime;

// Each test boots the whole game and then inspects the widget pointers that the panels collected
// from the built layout. Some look-ups report a miss in the log and others only leave a null
// pointer, so the first test counts log lines for the one kind and checks pointers for the other.
// The second test breaks one path on purpose and runs a look-up again, to see the miss reported
// and the old pointer replaced. Panels are reached through Base::script, which is valid only once
// the game has started.
class Panels : public testing::Test {
  protected:
    void SetUp() override {
        game.http.SetFallback(FakeReply::Text(kServerTime));
        ASSERT_TRUE(game.BootUntilStarted());
        base = Base::script;
    }

    GameHarness game;
    Base* base = nullptr;
};

TEST_F(Panels, EveryLookUpFindsWhatItsLayoutBuilt) {
    // The look-ups that log what they miss.
    for (const char* prefix : {"PrepareUI: no interface element", "Buiding button id",
                               "Shop: ", "Trader ship: ", "Bubble area", "Effects layer not found"}) {
        // The prefixes must match the logged messages letter for letter, including their spelling,
        // since a text that differs from the message would count zero as well. When a message is
        // reworded, change it here too.
        EXPECT_EQ(game.CountLogPrefix(prefix), 0) << prefix;
    }
    // The look-ups that find quietly (a shop, trader panel or map interface may be absent from a scene).
    const ShopPanel& shop = base->Shop();
    const TraderShipPanel& trader = base->TraderShip();
    const MapPanel& map = Worldmap::Panel();
    // Nodes, buttons, texts and pictures have different types, and const void* lets them share one
    // table because only null or not null matters.
    struct Found {
        const char* what;
        const void* widget;
    };
    // A vector and not an array, because the cells of the shop are appended below.
    std::vector<Found> found = {
        {"gold button", base->Stats().GoldButton},
        {"boost add button", base->Header().BoostAddButton},
        {"shop", shop.root},
        {"shop back button", shop.ShopBackButton},
        {"shop balance", shop.ShopGoldText},
        {"items tab", shop.ShopItemsTab},
        {"gold tab", shop.ShopGoldTab},
        {"items page", shop.ShopItemsPage},
        {"gold page", shop.ShopGoldPage},
        {"items list", shop.ShopItemsList},
        {"trader target point", trader.EnemyTargetPoint},
        {"trader button", trader.EnemyButton},
        {"trader picture", trader.EnemyShipImage},
        {"trader picture root", trader.EnemyShipImageRoot},
        {"trader upper info", trader.EnemyInfo_Upper},
        {"trader lower info", trader.EnemyInfo_Lower},
        {"trader counter", trader.EnemyStrikeText},
        {"map interface", map.WorldmapUI},
        {"map bottom", map.MapPanel_Bottom},
        {"map selection", map.MapPanel_SelectedRoot},
        {"map title", map.MapPanel_Title},
        {"map manage button", map.MapPanel_ManageButton},
        {"map planet picture", map.MapPanel_PlanetImage},
        {"map planet name", map.MapPanel_PlanetName},
        {"map back button", map.MapPanel_ToPlanetsButton},
        {"map buy button", map.PlanetBuyButton2},
    };
    for (const ShopPanel::ShopItemUI& cell : shop.shopItems) {
        // The list needs its type spelled out, as pointers to different widget types have no
        // common type to deduce.
        for (const void* widget : std::vector<const void*>{cell.root, cell.icon, cell.icon_text, cell.title,
                                                           cell.description, cell.price, cell.buy}) {
            found.push_back({"item cell", widget});
        }
    }
    for (const ShopPanel::GoldPackUI& cell : shop.goldPacks) {
        for (const void* widget :
             std::vector<const void*>{cell.root, cell.title, cell.amount, cell.price, cell.buy}) {
            found.push_back({"gold pack cell", widget});
        }
    }
    for (const Found& entry : found) {
        // A non-fatal check, so one run names all the missing widgets and not just the first.
        EXPECT_NE(entry.widget, nullptr) << entry.what;
    }
    // Start points and goods are checked by count alone; their entries are not tested for null.
    EXPECT_EQ(trader.EnemyStartPoints.size(), 4U);
    EXPECT_EQ(trader.EnemyGoods.size(), 10U);
}

TEST_F(Panels, AMissingWidgetIsLoggedWithItsPathAndLeftNull) {
    // The error is announced before it is provoked, since here it is the wanted outcome.
    game.ExpectLog(platform::LogLevel::Error, "PrepareUI: no interface element Score/ScoreText");
    PlanetHeaderPanel& header = base->Header();
    // The text must have been found at the start, both because it is dereferenced next and because
    // a pointer that was null already would prove nothing.
    ASSERT_NE(header.ScoreText, nullptr);
    // Renaming keeps the node and its widget alive but makes the path Score/ScoreText lead
    // nowhere.
    header.ScoreText->GetNode().SetName("Renamed");
    // Running the look-up again on the same root must overwrite the earlier pointers, so a widget
    // no longer found ends up null instead of keeping its old value.
    header.Lookup(base->PlanetUIRoot);
    EXPECT_EQ(game.CountLog("PrepareUI: no interface element Score/ScoreText"), 1);
    EXPECT_EQ(header.ScoreText, nullptr);
    EXPECT_NE(header.ScoreImage, nullptr) << "its neighbours are still found";
}

}  // namespace
}  // namespace starhold
