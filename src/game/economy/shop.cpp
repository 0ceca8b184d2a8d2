// The shop panel: its tabs, the items list with its offers, the real-money gold packs and the buttons that
// open it.
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/log.h"
#include "platform/purchases.h"
#include "platform/services.h"
#include "platform/widgets.h"

#include "game/core/base.h"
#include "game/economy/shop_catalog.h"
#include "game/economy/shop_purchases.h"
#include "game/map/worldmap.h"
#include "game/save/player.h"
#include "game/services/localize.h"
#include "game/ui/bottom_bar_panel.h"
#include "game/ui/panel_lookup.h"
#include "game/ui/planet_header_panel.h"
#include "game/ui/shop_panel.h"
#include "game/ui/shop_scroll.h"
#include "game/ui/stats_panel.h"
#include "game/ui/text_format.h"
#include "game/ui/ui_kit.h"

#include "game/core/safeguards.h"

namespace starhold {

namespace {

// Fills the shop panel and answers its buttons. PrepareShop comes first, since it looks up the
// widgets that the other methods use; OpenShop then shows the panel, picks a page and refills it
// at each opening, so the extender's state and the store's products are current. Items are paid
// for with gold in BuyShopItem, while gold packs are handed to the platform's store, whose
// completed purchases come back through the IAPMyChecker that PrepareShop adds.
void SetText(platform::Text* text, const std::string& value) {
    if (text != nullptr) {
        text->text = value;
    }
}

// Needs game data, an extender record in it and a positive permanent count. Without game data the
// answer is false, so the shop shows the extender as still for sale.
bool PermanentExtenderOwned() {
    const GameSaveData::AllData* data = Player::GameData();
    return data != nullptr && data->extender.has_value() && data->extender->permanent > 0;
}

// Only the multipliers 2, 3 and 5 have a picture. Null for the others, including the 0 of offers
// that are no boost, makes ShopItems_Prepare fall back to the offer's own icon.
const Base::BoostPicture* BoostPictureOf(int kind) {
    switch (kind) {
        case 2:
            return &Base::BoostImage2;
        case 3:
            return &Base::BoostImage3;
        case 5:
            return &Base::BoostImage5;
        default:
            return nullptr;
    }
}

}  // namespace

void BaseEconomy::PrepareShop() {
    ShopPanel& shop = Shop();
    const bool found = shop.Lookup(safe_area_panel_, canvas_);
    platform::Node& node = Self().GetNode();
    // Done before the test for a missing panel, so store purchases are still turned into gold when
    // the shop cannot be shown. The check keeps a repeated call from adding a second checker,
    // which would compete for the store's listener.
    if (node.GetComponent<IAPMyChecker>() == nullptr) {
        node.AddComponent<IAPMyChecker>();
    }
    if (!found) {
        platform::LogError("Shop: no ShopPanel in the interface");
        return;
    }
    UpdateGoldLabel();
    if (shop.ShopBackButton != nullptr) {
        shop.ShopBackButton->OnClick.SetListener([this] {
            PlayButtonSound();
            CloseShop();
        });
    }
    if (shop.ShopItemsTab != nullptr) {
        shop.ShopItemsTab->OnClick.SetListener([this] {
            PlayButtonSound();
            OpenShop(0, 0);
        });
    }
    if (shop.ShopGoldTab != nullptr) {
        shop.ShopGoldTab->OnClick.SetListener([this] {
            PlayButtonSound();
            OpenShop(1, 0);
        });
    }
}

void BaseEconomy::BindShopButtons() {
    // Skips a missing button, and puts the click sound before the action. The action is moved into
    // the listener because it is called long after this function has returned.
    const auto bind = [this](platform::Button* button, std::function<void()> action) {
        if (button == nullptr) {
            return;
        }
        button->OnClick.SetListener([this, action = std::move(action)] {
            PlayButtonSound();
            action();
        });
    };
    bind(Stats().GoldButton, [this] { OpenShop(1, 0); });
    // The items list counts its scroll position from 1, so this opens it at its start, just as 0
    // would.
    bind(BottomBar().ShopButton, [this] { OpenShop(0, 1); });
    bind(Header().BoostAddButton, [this] { ShowBoostWindow(); });
    bind(ui::As<platform::Button>(Header().StorageAddButton), [this] { ShowHarvesterWindow(); });
}

// A `real` above 0 chooses the gold page and anything else the items page. `prem` is the scroll
// position of the items list and has no effect on the gold page.
void BaseEconomy::OpenShop(int real, int prem) {
    ShopPanel& shop = Shop();
    if (shop.root == nullptr) {
        platform::LogError("Shop: no ShopPanel in the interface");
        return;
    }
    shop.root->SetActive(true);
    // CloseShop is the counterpart that turns the cameras on again, so the panel should be closed
    // through it rather than just hidden.
    Self().EnableAllCameras(false);
    const bool items = real <= 0;
    // The tab of the page shown is the chosen one: bright and not pressable.
    for (platform::Button* tab : {shop.ShopItemsTab, shop.ShopGoldTab}) {
        if (tab == nullptr) {
            continue;
        }
        // Compares two truths so that one line serves both tabs: on the gold page `items` is
        // false, which makes the items tab unchosen and the gold tab, being not the items tab,
        // chosen.
        const bool chosen = (tab == shop.ShopItemsTab) == items;
        tab->interactable = !chosen;
        if (auto* image = tab->GetComponent<platform::Image>()) {
            image->color = chosen ? ui::kButton : ui::kPanelDark;
        }
    }
    if (shop.ShopItemsPage != nullptr) {
        shop.ShopItemsPage->SetActive(items);
    }
    if (shop.ShopGoldPage != nullptr) {
        shop.ShopGoldPage->SetActive(!items);
    }
    if (items) {
        ShopItems_Prepare(prem);
    } else {
        ShopGoldPacks_Prepare();
    }
    // The rewarded-ad marker belongs to ads, which are switched off in this build: there is none to hide.
}

void BaseEconomy::CloseShop() {
    ui::Show(Shop().root, false);
    Worldmap::recentClickTime = static_cast<float>(platform::GameTime());
    Self().EnableAllCameras(true);
}

void BaseEconomy::ShopItems_Prepare(int scroll_to_id) {
    const ShopPanel& shop = Shop();
    int visible = 0;
    for (size_t i = 0; i < kShopOffers.size(); ++i) {
        const ShopOffer& offer = kShopOffers.at(i);
        // Offer and cell are paired by index, so the panel's cells and kShopOffers must keep the
        // same order and length.
        const ShopPanel::ShopItemUI& cell = shop.shopItems.at(i);
        if (cell.root == nullptr) {
            continue;
        }
        if (offer.effect == ShopEffect::Hidden) {
            cell.root->SetActive(false);
            continue;
        }
        cell.root->SetActive(true);
        if (auto* rect = cell.root->GetComponent<platform::RectTransform>()) {
            // Placed by the number of cells shown so far, not by index, so hidden offers leave no
            // gap: the offer at index 3 is the second one shown and sits at 45 + 1 * 330 = 375.
            rect->anchored_position.x =
                kShopListPaddingLeft + static_cast<float>(visible) * (kShopCellWidth + kShopCellSpacing);
        }
        ++visible;
        SetText(cell.title, Localize(offer.title_key));
        SetText(cell.description, Localize(offer.description_key));
        SetText(cell.price, std::to_string(offer.price_gold));
        if (cell.icon != nullptr) {
            const BoostPicture* boost_picture = BoostPictureOf(offer.boost_kind);
            cell.icon->sprite = boost_picture != nullptr ? boost_picture->sprite : offer.icon;
            cell.icon->color = boost_picture != nullptr ? boost_picture->color : platform::Color{1.0F};
        }
        bool pressable = true;
        switch (offer.effect) {
            case ShopEffect::Extender:
                // The permanent extender is the one offer that can be used up: once owned, its
                // button is disabled and its label changes.
                pressable = !PermanentExtenderOwned();
                SetText(cell.icon_text,
                        Localize(pressable ? "_permanent_ext_inactive" : "_permanent_ext_active"));
                break;
            case ShopEffect::Boost:
                SetText(cell.icon_text, "x" + std::to_string(offer.boost_kind));
                break;
            case ShopEffect::Chest:
                SetText(cell.icon_text, "x" + std::to_string(offer.chest_elements));
                break;
            case ShopEffect::Hidden:
                break;
        }
        if (cell.buy != nullptr) {
            cell.buy->interactable = pressable;
            // Captures the index by value, as the loop variable is gone by the time of the click;
            // BuyShopItem looks the offer up again.
            cell.buy->OnClick.SetListener([this, i] { BuyShopItem(static_cast<int>(i)); });
        }
    }
    if (shop.ShopItemsList == nullptr) {
        return;
    }
    const float step = kShopCellWidth + kShopCellSpacing;
    if (platform::Node* content = shop.ShopItemsList->content) {
        if (auto* rect = content->GetComponent<platform::RectTransform>()) {
            // The width comes to 45 + 45 + 330 * 7 = 2400. kShopVisibleItems has to match the
            // number of offers that are not Hidden, or the list scrolls too short or too far.
            rect->size_delta.x =
                kShopListPaddingLeft + kShopListPaddingRight + step * static_cast<float>(kShopVisibleItems);
        }
    }
    // Position 3 scrolls past two cells, 2 * 330 = 660; 0, 1 and negative values stay at the
    // start.
    shop.ShopItemsList->SetOffset(scroll_to_id > 1 ? step * static_cast<float>(scroll_to_id - 1) : 0.0F);
}

void BaseEconomy::BuyShopItem(int item) {
    PlayButtonSound();
    const ShopOffer& offer = kShopOffers.at(static_cast<size_t>(item));
    // Tested before any gold is spent, since a hidden offer has nothing to give.
    if (offer.effect == ShopEffect::Hidden) {
        return;
    }
    // The gold is taken before the effect is granted, so a refused payment must return here. The
    // request for more gold gets the full price, not the missing part.
    if (!SpendGold(offer.price_gold)) {
        RequestBuyGold(offer.price_gold);
        return;
    }
    switch (offer.effect) {
        case ShopEffect::Extender:
            AddPermanentExtender();
            check_extender_next_time = -1.0;  // the storage panel shows it on the next frame
            CloseShop();
            break;
        case ShopEffect::Boost:
            // Unlike the extender, a boost leaves the shop open, so the player can go on buying.
            AddBoostTime(offer.boost_hours, 0, offer.boost_kind);
            break;
        case ShopEffect::Chest:
            ChestWindowOpen(offer.chest_elements);
            break;
        case ShopEffect::Hidden:
            break;
    }
}

void BaseEconomy::ShopGoldPacks_Prepare() {
    const ShopPanel& shop = Shop();
    const std::vector<platform::Product> products = platform::Current().purchases->Products();
    // An empty list is no reason to stop: the loop below still has to run, as it hides the pack
    // cells.
    if (products.empty()) {
        platform::LogWarning("Shop: no store on this device, gold packs are not on sale");
    }
    for (size_t i = 0; i < shop.goldPacks.size(); ++i) {
        const ShopPanel::GoldPackUI& cell = shop.goldPacks.at(i);
        if (cell.root == nullptr) {
            continue;
        }
        // Packs fill the cells by position. Cells without a product are hidden, and products
        // beyond the last cell are not shown.
        cell.root->SetActive(i < products.size());
        if (i >= products.size()) {
            continue;
        }
        const platform::Product& product = products.at(i);
        // One line tells the amount; the store's title shows only when it says more than the amount does.
        const std::string amount = std::to_string(product.gold_amount);
        // A text without its place for the number (a missing translation) never hides the number.
        const std::string format = Localize("gold_amount");
        SetText(cell.amount, format.find("{0}") != std::string::npos ? FillIn(format, {amount}) : amount);
        SetText(cell.title, product.title);
        ui::Show(cell.title, product.title.find(amount) == std::string::npos);
        SetText(cell.price, product.price_text);
        if (cell.buy != nullptr) {
            // Copies the id because `products` is a local list that no longer exists when the
            // button is pressed.
            cell.buy->OnClick.SetListener([this, id = product.id] {
                PlayButtonSound();
                platform::Current().purchases->Buy(id);
            });
        }
    }
}

}  // namespace starhold
