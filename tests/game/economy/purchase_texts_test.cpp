// What the player reads about purchases, with the shipped English texts: a planet bought without the money
// says how much is missing, and each gold pack's cell tells its amount once.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/system/table_localization.h"
#include "game/core/base.h"
#include "game/economy/planet.h"
#include "game/services/localize.h"
#include "game/ui/shop_panel.h"
#include "game/ui/windows_panel.h"
#include "platform/purchases.h"
#include "platform/widgets.h"
#include "support/game_harness.h"

namespace starhold {
namespace {

using testing_support::FakeReply;
using testing_support::GameHarness;
using testing_support::kServerTime;

// Checks purchase wording on the booted game, using the text table from the assets directory
// instead of made-up strings. The fixture hands that table to the engine, boots, and keeps the
// game's Base pointer. The tests then call Base to buy or to open the shop and read the result
// from the widgets.
class PurchaseTexts : public testing::Test {
  protected:
    void SetUp() override {
        game.engine.SetLocalization(&english);
        game.http.SetFallback(FakeReply::Text(kServerTime));
        ASSERT_TRUE(game.BootUntilStarted());
        base = Base::script;
    }

    // Declared before the game so that it is destroyed after it: the engine is given this table's
    // address.
    engine::TableLocalization english{std::string(STARHOLD_ASSETS_DIR) + "/localization"};
    GameHarness game;
    Base* base = nullptr;
};

TEST_F(PurchaseTexts, APlanetBoughtWithoutTheMoneySaysHowMuchOfWhichResourceIsMissing) {
    struct Case {
        int planet;       // bought with the resource of the planet before it
        int64_t balance;  // of the payer
        const char* text;
    };
    // The missing amount is price less balance: 500000 - 499966 = 34 is written out, while
    // 300000000 - 0 is shortened to 300M. With 123 in hand the last still reads 500B.
    const Case cases[] = {
        {1, 499966, "You need 34 more crystals."},  // 500000
        {2, 0, "You need 300M more energy."},       // 300000000
        {4, 123, "You need 500B more grain."},
    };
    for (const Case& c : cases) {
        Planet& payer = *Base::mainPlanets[static_cast<size_t>(c.planet - 1)];
        payer.Unlock();
        payer.SetPermanentScore(c.balance);
        base->BuyPlanetId(c.planet);
        ASSERT_TRUE(base->Windows().InfoWindow->ActiveSelf()) << c.text;
        EXPECT_EQ(base->Windows().InfoWindowTitle->text, "Not enough resources");
        EXPECT_EQ(base->Windows().InfoWindowText->text, c.text);
        EXPECT_EQ(payer.PermanentScore(), c.balance) << "nothing is paid";
        // Closed after each case, so that the next check for an open window can only be met by its
        // own purchase.
        base->CloseInfoWindow();
    }
}

TEST_F(PurchaseTexts, EachGoldPackCellTellsItsAmountOnce) {
    base->OpenShop(1, 0);
    const std::vector<platform::Product> products = game.purchases.Products();
    ASSERT_EQ(products.size(), 4U);
    for (size_t i = 0; i < products.size(); ++i) {
        const ShopPanel::GoldPackUI& cell = base->Shop().goldPacks.at(i);
        const std::string amount = std::to_string(products[i].gold_amount);
        SCOPED_TRACE(amount);
        EXPECT_EQ(cell.amount->text, amount + " gold");
        int lines = 0;
        // Searches for the number inside each text, so a second label repeating the amount beside
        // "500 gold" would make the count 2.
        for (const platform::Text* text : cell.root->GetComponentsInChildren<platform::Text>(false)) {
            lines += text->text.find(amount) != std::string::npos ? 1 : 0;
        }
        EXPECT_EQ(lines, 1) << "one line tells the amount";
        EXPECT_EQ(cell.price->text, products[i].price_text);
    }
}

}  // namespace
}  // namespace starhold
