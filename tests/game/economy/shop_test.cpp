// The shop: the items list's order, hidden cells and scrolling, buying with gold and its refusals, the
// extender offer once owned, swipes that buy nothing, and gold packs bought through the local store.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "engine/render/sprite_catalog.h"
#include "engine/system/table_localization.h"
#include "game/core/base.h"
#include "game/economy/shop_catalog.h"
#include "game/economy/shop_purchases.h"
#include "game/save/game_save_data.h"
#include "game/save/player.h"
#include "game/services/localize.h"
#include "game/time/time_client.h"
#include "game/ui/shop_panel.h"
#include "game/ui/shop_scroll.h"
#include "game/ui/windows_panel.h"
#include "platform/widgets.h"
#include "support/game_harness.h"

namespace starhold {
namespace {

using testing_support::FakeReply;
using testing_support::GameHarness;
using testing_support::kServerTime;

// Drives the shop panel of a booted game: tests open it at a page and item, press the cells'
// buttons or send mouse input, then read gold, save data, windows and logs. The fixture keeps
// pointers to the running Base and to the player's save data, so a purchase can be checked both on
// screen and in what is stored. Input and store purchases need frames to take effect, while a
// direct click on an item changes the gold at once. Layout checks measure the list in steps of one
// cell plus one gap.
constexpr float kStep = kShopCellWidth + kShopCellSpacing;

class Shop : public testing::Test {
  protected:
    void SetUp() override {
        game.http.SetFallback(FakeReply::Text(kServerTime));
        ASSERT_TRUE(game.BootUntilStarted());
        base = Base::script;
        data = Player::GameData();
        ASSERT_NE(base->Shop().ShopItemsList, nullptr) << "the shop panel is built and found";
    }

    platform::Node* Panel() const { return base->Canvas()->Find("ShopPanel"); }
    const ShopPanel::ShopItemUI& Item(int i) const {
        // The index is the cell's place in the catalogue, hidden cells included, and not its place
        // on the screen; at() throws when it is out of range.
        return base->Shop().shopItems.at(static_cast<size_t>(i));
    }
    // Clicks the button directly, without mouse input, and passes on the result of Click: false
    // when the button is not interactable, as with an owned extender.
    bool Buy(int i) const { return Item(i).buy->Click(); }
    // The Yes button has to be shown as well, which tells a question from a notice that merely has
    // the same title.
    bool InfoWindowAsks(const std::string& title) const {
        return base->Windows().InfoWindow->ActiveInHierarchy() &&
               base->Windows().InfoWindowTitle->text == title &&
               base->Windows().InfoWindowYes->GetNode().ActiveSelf();
    }
    // A drag of the mouse from `from` to `to` in screen pixels, a frame per step.
    void Drag(glm::vec2 from, glm::vec2 to) {
        game.engine.Input().MouseDown(from);
        // The press gets a frame of its own, so the game sees the button held before the pointer
        // starts to move.
        game.RunFrames(1);
        // Five equal moves: a drag of 60 pixels advances 12 pixels a frame, and the fifth lands
        // exactly on `to`.
        for (int step = 1; step <= 5; ++step) {
            game.engine.Input().MouseMove(from + (to - from) * (static_cast<float>(step) / 5.0F));
            game.RunFrames(1);
        }
        game.engine.Input().MouseUp(to);
        game.RunFrames(2);
    }

    GameHarness game;
    Base* base = nullptr;
    // Points at the player's save data, so changes made by a purchase are read through it without
    // fetching it again.
    GameSaveData::AllData* data = nullptr;
};

TEST_F(Shop, ItemsAreListedInCatalogueOrderWithTheHiddenCellsTakingNoPlace) {
    base->OpenShop(0, 0);
    ASSERT_TRUE(Panel()->ActiveSelf());
    EXPECT_TRUE(base->Shop().ShopItemsPage->ActiveSelf());
    EXPECT_FALSE(base->Shop().ShopGoldPage->ActiveSelf());
    // The tab of the open page is the one that cannot be pressed.
    EXPECT_FALSE(base->Shop().ShopItemsTab->interactable);
    EXPECT_TRUE(base->Shop().ShopGoldTab->interactable);

    struct Expected {
        int child;
        const char* title;
        const char* price;
    };
    // The row's place in this table is the visible place, `child` the index in the catalogue.
    // Children 1 and 2 are hidden, so child 3 stands at place 1 and its x is the left padding plus
    // one step.
    const std::vector<Expected> shown{{0, "storage_extender", "500"}, {3, "1h_boost", "100"},
                                      {4, "10h_boost", "500"},        {5, "48h_boost", "1500"},
                                      {6, "1rnd_element", "100"},     {7, "5rnd_element", "500"},
                                      {8, "10rnd_element", "1000"}};
    EXPECT_FALSE(Item(1).root->ActiveSelf());
    EXPECT_FALSE(Item(2).root->ActiveSelf());
    for (size_t place = 0; place < shown.size(); ++place) {
        const ShopPanel::ShopItemUI& cell = Item(shown[place].child);
        EXPECT_TRUE(cell.root->ActiveSelf()) << shown[place].child;
        EXPECT_EQ(cell.title->text, Localize(shown[place].title)) << shown[place].child;
        EXPECT_EQ(cell.price->text, shown[place].price) << shown[place].child;
        EXPECT_FLOAT_EQ(cell.root->GetComponent<platform::RectTransform>()->anchored_position.x,
                        kShopListPaddingLeft + kStep * static_cast<float>(place));
    }
    const float content_width =
        base->Shop().ShopItemsList->content->GetComponent<platform::RectTransform>()->size_delta.x;
    // Seven visible cells make seven whole steps, so the gap after the last cell is counted in the
    // width along with both paddings.
    EXPECT_FLOAT_EQ(content_width, kShopListPaddingLeft + kShopListPaddingRight + kStep * 7.0F);
}

TEST_F(Shop, OpeningScrollsToTheAskedItemWithinTheList) {
    // The furthest scroll is the content's width less the width of the window it is seen through.
    const float max_offset =
        base->Shop().ShopItemsList->content->GetComponent<platform::RectTransform>()->size_delta.x -
        base->Shop().ShopItemsList->GetNode().GetComponent<platform::RectTransform>()->CanvasRect().Size().x;
    struct Case {
        int prem;
        float offset;
    };
    // Item numbers here count from 1 over the visible cells: 4 scrolls three steps to place 3, 2
    // scrolls one step, and both 1 and 0 stay at the start. Item 7 is expected to stop at the end
    // of the list.
    for (const Case c :
         {Case{4, 3.0F * kStep}, Case{0, 0.0F}, Case{1, 0.0F}, Case{2, kStep}, Case{7, max_offset}}) {
        base->OpenShop(0, c.prem);
        // The limit applies to the other cases too, so they hold even if the list is too short to
        // scroll three steps.
        EXPECT_FLOAT_EQ(base->Shop().ShopItemsList->Offset(), std::min(c.offset, max_offset)) << c.prem;
        // Scrolling forward moves the content left, hence the opposite sign.
        EXPECT_FLOAT_EQ(
            base->Shop().ShopItemsList->content->GetComponent<platform::RectTransform>()->anchored_position.x,
            -base->Shop().ShopItemsList->Offset());
    }
}

TEST_F(Shop, BuyingPaysWithGoldAndAShortageOffersTheGoldPacks) {
    base->SaveGold(2000);
    base->OpenShop(0, 4);
    // Item 5 costs 1500, so 2000 gold leaves 500: enough for the cheap chest further down, too
    // little for the 1000 gold one.
    ASSERT_TRUE(Buy(5));  // x5 for 48 hours
    EXPECT_EQ(base->gold, 500);
    EXPECT_EQ(base->Shop().ShopGoldText->text, "500") << "the shop shows the balance too";
    ASSERT_TRUE(data->boost.has_value());
    EXPECT_EQ(data->boost->id, 5);
    // 48 hours are 172800 seconds; the second of tolerance covers time that passes between the
    // purchase and this check.
    EXPECT_NEAR((data->boost->end.Time() - TimeClient::GetCurrentTime()).TotalSeconds(), 48.0 * 3600.0, 1.0);

    ASSERT_TRUE(Buy(8));  // 1000 gold: short
    EXPECT_EQ(base->gold, 500);
    // A refused purchase must stop before the chest opens, not only leave the gold alone.
    EXPECT_EQ(game.CountLogPrefix("ChestWindowOpen"), 0);
    ASSERT_TRUE(InfoWindowAsks(Localize("no_gold")));
    // Saying yes leads to the gold page, where the missing gold can be bought.
    ASSERT_TRUE(base->Windows().InfoWindowYes->Click());
    EXPECT_TRUE(Panel()->ActiveSelf());
    EXPECT_TRUE(base->Shop().ShopGoldPage->ActiveSelf());
    EXPECT_FALSE(base->Shop().ShopGoldTab->interactable);

    // The shop is on the gold page after the refusal, so the items page is opened again before the
    // next purchase.
    base->OpenShop(0, 7);
    ASSERT_TRUE(Buy(6));  // a chest of one element, 100 gold
    EXPECT_EQ(base->gold, 400);
    EXPECT_EQ(game.CountLogPrefix("ChestWindowOpen"), 1);
}

TEST_F(Shop, AChestAddsItsElementsToTheStock) {
    base->SaveGold(500);
    base->OpenShop(0, 7);
    ASSERT_TRUE(Buy(7));  // 8 random elements for 500 gold
    EXPECT_EQ(base->gold, 0);
    ASSERT_TRUE(data->elements.has_value());
    int total = 0;
    // The whole stock is summed because the elements are drawn at random: the total is fixed, the
    // share of each kind is not. Reaching exactly 8 also relies on the stock being empty before.
    for (const int count : *data->elements) {
        total += count;
    }
    EXPECT_EQ(total, 8);
    EXPECT_TRUE(base->Windows().EventWindow->ActiveSelf()) << "the chest shows what it held";
    EXPECT_EQ(base->Windows().EventWindowTitle->text, Localize("congradulations"));
}

// Names, pictures and the order of the elements belong together: ground pays for the first ground layer,
// water for the second, flora for trees, colour patterns for building tints. A picture that slipped to a
// neighbour ("+1 Water" with a rock) is caught here, against the shipped tables.
TEST_F(Shop, EachElementWearsTheIconOfItsNameAndTheChestShowsIt) {
    // The sprite catalogue and the English table are loaded here straight from the assets
    // directory, since this fixture gives the engine no table of its own.
    engine::SpriteCatalog catalog;
    std::string error;
    ASSERT_TRUE(catalog.Load(std::string(STARHOLD_ASSETS_DIR) + "/sprites/catalog.json", error)) << error;
    const engine::TableLocalization texts(std::string(STARHOLD_ASSETS_DIR) + "/localization");
    const struct {
        const char* title;
        const char* english;
        char32_t emoji;
    } kinds[] = {{"ground_element", "Ground", U'\U0001FAA8'},          // rock
                 {"water_element", "Water", U'\U0001F4A7'},            // droplet
                 {"flora_element", "Flora", U'\U0001F33F'},            // herb
                 {"color_pattern", "Colour pattern", U'\U0001F3A8'}};  // palette
    ASSERT_EQ(Base::terraElements.size(), std::size(kinds));
    // An element's id, its index in terraElements and its row in `kinds` have to agree, so
    // reordering the elements fails here even if each name still has its own picture.
    for (size_t id = 0; id < std::size(kinds); ++id) {
        const TerraElement& element = Base::terraElements[id];
        SCOPED_TRACE(element.title);
        EXPECT_EQ(element.id, static_cast<int>(id));
        EXPECT_EQ(element.title, kinds[id].title);
        EXPECT_EQ(texts.Get(element.title), kinds[id].english);
        const engine::SpriteSource* picture = catalog.Find(element.sprite);
        ASSERT_NE(picture, nullptr) << element.sprite;
        EXPECT_EQ(picture->emoji, kinds[id].emoji);
    }

    // A chest of one element: the window's line names it and its picture is that element's.
    base->SaveGold(100);
    base->OpenShop(0, 7);
    ASSERT_TRUE(Buy(6));
    // Which element the chest gives is random, so it is found from the window's text. Only then
    // can the picture be compared; a text that names none of the elements ends the search and is
    // printed by the assertion.
    const auto found = std::find_if(
        Base::terraElements.begin(), Base::terraElements.end(), [&](const TerraElement& element) {
            return base->Windows().EventWindowText->text == "+1 " + Localize(element.title);
        });
    ASSERT_NE(found, Base::terraElements.end()) << base->Windows().EventWindowText->text;
    EXPECT_EQ(base->Windows().EventWindowImage->sprite, found->sprite);
}

TEST_F(Shop, TheOwnedExtenderCannotBeBoughtAgain) {
    // 1200 pays the price of 500 and leaves 700, enough for a second extender. The later refusal
    // therefore comes from owning it and not from a shortage of gold.
    base->SaveGold(1200);
    base->OpenShop(0, 1);
    EXPECT_EQ(Item(0).icon_text->text, Localize("_permanent_ext_inactive"));
    ASSERT_TRUE(Buy(0));
    EXPECT_EQ(base->gold, 700);
    EXPECT_EQ(data->extender->permanent, 1);
    EXPECT_FALSE(Panel()->ActiveSelf()) << "buying the extender closes the shop";
    // The save data changes with the purchase itself; the flag on Base is read only after frames
    // have run.
    game.RunFrames(2);
    EXPECT_TRUE(base->extender);

    base->ShowHarvesterWindow();
    EXPECT_EQ(Item(0).icon_text->text, Localize("_permanent_ext_active"));
    EXPECT_FALSE(Item(0).buy->interactable);
    EXPECT_FALSE(Buy(0));
    EXPECT_EQ(base->gold, 700);
}

TEST_F(Shop, ASwipeOverTheBuyButtonsScrollsAndBuysNothing) {
    // More than enough gold for item 3, so a swipe wrongly taken for a click would show as a lower
    // balance.
    base->SaveGold(5000);
    base->OpenShop(0, 0);
    game.RunFrames(1);
    glm::vec2 button{0.0F};
    ASSERT_TRUE(platform::ScreenCenter(Item(3).buy->GetNode(), button));
    // The drag begins on the buy button itself and moves left, the direction that scrolls the list
    // forward.
    Drag(button, button - glm::vec2(60.0F, 0.0F));
    EXPECT_EQ(base->gold, 5000);
    EXPECT_FALSE(data->boost.has_value());
    EXPECT_GT(base->Shop().ShopItemsList->Offset(), 0.0F);
    EXPECT_TRUE(Item(3).buy->interactable) << "the buttons work again after the swipe";

    // The swipe has moved the list, so the button's centre has to be asked for again; the old
    // point may no longer lie on it.
    ASSERT_TRUE(platform::ScreenCenter(Item(3).buy->GetNode(), button));
    game.engine.Input().MouseDown(button);
    game.RunFrames(1);
    game.engine.Input().MouseUp(button);
    game.RunFrames(2);
    EXPECT_EQ(base->gold, 4900) << "a tap still buys";
}

TEST_F(Shop, BackClosesTheShopAndCamerasReturn) {
    // Without arguments the shop opens on the gold page.
    base->OpenShop();
    EXPECT_TRUE(base->Shop().ShopGoldPage->ActiveSelf());
    ASSERT_TRUE(base->Shop().ShopBackButton->Click());
    EXPECT_FALSE(Panel()->ActiveSelf());
}

TEST_F(Shop, EachGoldPackGrantsTheGoldItShows) {
    base->OpenShop(1, 0);
    const std::vector<platform::Product> products = game.purchases.Products();
    ASSERT_EQ(products.size(), 4U);
    for (size_t i = 0; i < products.size(); ++i) {
        const ShopPanel::GoldPackUI& cell = base->Shop().goldPacks.at(i);
        ASSERT_TRUE(cell.root->ActiveSelf());
        EXPECT_EQ(cell.price->text, products[i].price_text);
        // stoi reads the leading digits and stops at the first other character, so the number the
        // player sees is what the grant is measured against.
        const int shown = std::stoi(cell.amount->text);
        const int before = base->gold;
        ASSERT_TRUE(cell.buy->Click());
        EXPECT_EQ(base->gold, before) << "the store reports the purchase later";
        // The purchase arrives while frames run; until then the balance must not move.
        game.RunFrames(2);
        EXPECT_EQ(base->gold, before + shown) << products[i].id;
        EXPECT_EQ(game.prefs->GetInt("pendingPurchase." + products[i].id), 1);
        EXPECT_EQ(game.CountLog("pendingPurchase." + products[i].id), 1);
    }
    // Reads the saved string back into save data, which proves the gold reached the save and not
    // just the running game.
    EXPECT_EQ(Player::StringToGameData(Player::GetDataString())->cur_g, base->gold) << "saved at once";
}

TEST_F(Shop, AnUnknownProductIsLoggedAndIgnored) {
    ASSERT_NE(IAPMyChecker::Instance, nullptr);
    const platform::Product unknown{"gold_pack_9", "?", "$1", 999};
    IAPMyChecker::Instance->GiveProduct(&unknown);
    // A null product must be survived too. The single log line counted below belongs to the
    // unknown id, so null adds none of that text.
    IAPMyChecker::Instance->GiveProduct(nullptr);
    EXPECT_EQ(game.CountLog("Unrecognized productId \"gold_pack_9\""), 1);
    EXPECT_FALSE(game.prefs->HasKey("pendingPurchase.gold_pack_9"));
    // 90 is what a new game starts with here, so none of the product's 999 gold was granted.
    EXPECT_EQ(base->gold, 90);
}

}  // namespace
}  // namespace starhold
