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
#include "game/ui/shop_scroll.h"
#include "game/ui/ui_kit.h"

#include "game/core/safeguards.h"

namespace starhold {

namespace {

template <class T>
T* Find(platform::Node* root, std::string_view path) {
    platform::Node* node = root != nullptr ? root->FindPath(path) : nullptr;
    return node != nullptr ? node->GetComponent<T>() : nullptr;
}

void SetText(platform::Text* text, const std::string& value) {
    if (text != nullptr) {
        text->text = value;
    }
}

bool PermanentExtenderOwned() {
    const GameSaveData::AllData* data = Player::GameData();
    return data != nullptr && data->extender.has_value() && data->extender->permanent > 0;
}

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

void Base::PrepareShop() {
    for (platform::Node* root : {safe_area_panel_, canvas_}) {
        if (platform::Node* found = root != nullptr ? root->Find("ShopPanel") : nullptr) {
            shop_panel_ = found;
            break;
        }
    }
    if (GetNode().GetComponent<IAPMyChecker>() == nullptr) {
        GetNode().AddComponent<IAPMyChecker>();
    }
    if (shop_panel_ == nullptr) {
        platform::LogError("Shop: no ShopPanel in the interface");
        return;
    }
    ShopBackButton = Find<platform::Button>(shop_panel_, "BackButton");
    ShopGoldText = Find<platform::Text>(shop_panel_, "Balance/Text");
    UpdateGoldLabel();
    ShopItemsTab = Find<platform::Button>(shop_panel_, "ItemsTab");
    ShopGoldTab = Find<platform::Button>(shop_panel_, "GoldTab");
    ShopItemsPage = shop_panel_->FindPath("ItemsPage");
    ShopGoldPage = shop_panel_->FindPath("GoldPage");
    ShopItemsList = Find<ShopScroll>(shop_panel_, "ItemsPage/ItemsList");
    platform::Node* content = ShopItemsList != nullptr ? ShopItemsList->content : nullptr;
    for (int i = 0; i < kShopItems; ++i) {
        ShopItemUI& cell = shopItems.at(static_cast<size_t>(i));
        cell.root = content != nullptr ? content->FindPath("Item" + std::to_string(i)) : nullptr;
        if (cell.root == nullptr) {
            platform::LogError("Shop: item cell " + std::to_string(i) + " not found");
            continue;
        }
        cell.icon = Find<platform::Image>(cell.root, "Icon");
        cell.icon_text = Find<platform::Text>(cell.root, "IconText");
        cell.title = Find<platform::Text>(cell.root, "Title");
        cell.description = Find<platform::Text>(cell.root, "Description");
        cell.price = Find<platform::Text>(cell.root, "Price");
        cell.buy = Find<platform::Button>(cell.root, "BuyButton");
    }
    for (int i = 0; i < kGoldPacks; ++i) {
        GoldPackUI& cell = goldPacks.at(static_cast<size_t>(i));
        cell.root = ShopGoldPage != nullptr ? ShopGoldPage->FindPath("Pack" + std::to_string(i)) : nullptr;
        cell.title = Find<platform::Text>(cell.root, "Title");
        cell.amount = Find<platform::Text>(cell.root, "Amount");
        cell.price = Find<platform::Text>(cell.root, "BuyButton/Text");
        cell.buy = Find<platform::Button>(cell.root, "BuyButton");
    }
    if (ShopBackButton != nullptr) {
        ShopBackButton->OnClick.SetListener([this] {
            PlayButtonSound();
            CloseShop();
        });
    }
    if (ShopItemsTab != nullptr) {
        ShopItemsTab->OnClick.SetListener([this] {
            PlayButtonSound();
            OpenShop(0, 0);
        });
    }
    if (ShopGoldTab != nullptr) {
        ShopGoldTab->OnClick.SetListener([this] {
            PlayButtonSound();
            OpenShop(1, 0);
        });
    }
}

void Base::BindShopButtons() {
    const auto bind = [this](std::string_view name, std::function<void()> action) {
        platform::Node* node = safe_area_panel_ != nullptr ? safe_area_panel_->Find(name) : nullptr;
        auto* button = node != nullptr ? node->GetComponent<platform::Button>() : nullptr;
        if (button == nullptr) {
            return;
        }
        button->OnClick.SetListener([this, action = std::move(action)] {
            PlayButtonSound();
            action();
        });
    };
    bind("GoldButton", [this] { OpenShop(1, 0); });
    bind("ShopButton", [this] { OpenShop(0, 1); });
    bind("BoostAddButton", [this] { ShowBoostWindow(); });
    bind("StorageAddButton", [this] { ShowHarvesterWindow(); });
}

void Base::OpenShop(int real, int prem) {
    if (shop_panel_ == nullptr) {
        platform::LogError("Shop: no ShopPanel in the interface");
        return;
    }
    shop_panel_->SetActive(true);
    EnableAllCameras(false);
    const bool items = real <= 0;
    // The tab of the page shown is the chosen one: bright and not pressable.
    for (platform::Button* tab : {ShopItemsTab, ShopGoldTab}) {
        if (tab == nullptr) {
            continue;
        }
        const bool chosen = (tab == ShopItemsTab) == items;
        tab->interactable = !chosen;
        if (auto* image = tab->GetComponent<platform::Image>()) {
            image->color = chosen ? ui::kButton : ui::kPanelDark;
        }
    }
    if (ShopItemsPage != nullptr) {
        ShopItemsPage->SetActive(items);
    }
    if (ShopGoldPage != nullptr) {
        ShopGoldPage->SetActive(!items);
    }
    if (items) {
        ShopItems_Prepare(prem);
    } else {
        ShopGoldPacks_Prepare();
    }
    // The rewarded-ad marker belongs to ads, which are switched off in this build: there is none to hide.
}

void Base::CloseShop() {
    if (shop_panel_ != nullptr) {
        shop_panel_->SetActive(false);
    }
    Worldmap::recentClickTime = static_cast<float>(platform::GameTime());
    EnableAllCameras(true);
}

void Base::ShopItems_Prepare(int scroll_to_id) {
    int visible = 0;
    for (size_t i = 0; i < kShopOffers.size(); ++i) {
        const ShopOffer& offer = kShopOffers.at(i);
        const ShopItemUI& cell = shopItems.at(i);
        if (cell.root == nullptr) {
            continue;
        }
        if (offer.effect == ShopEffect::Hidden) {
            cell.root->SetActive(false);
            continue;
        }
        cell.root->SetActive(true);
        if (auto* rect = cell.root->GetComponent<platform::RectTransform>()) {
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
            cell.buy->OnClick.SetListener([this, i] { BuyShopItem(static_cast<int>(i)); });
        }
    }
    if (ShopItemsList == nullptr) {
        return;
    }
    const float step = kShopCellWidth + kShopCellSpacing;
    if (platform::Node* content = ShopItemsList->content) {
        if (auto* rect = content->GetComponent<platform::RectTransform>()) {
            rect->size_delta.x =
                kShopListPaddingLeft + kShopListPaddingRight + step * static_cast<float>(kShopVisibleItems);
        }
    }
    ShopItemsList->SetOffset(scroll_to_id > 1 ? step * static_cast<float>(scroll_to_id - 1) : 0.0F);
}

void Base::BuyShopItem(int item) {
    PlayButtonSound();
    const ShopOffer& offer = kShopOffers.at(static_cast<size_t>(item));
    if (offer.effect == ShopEffect::Hidden) {
        return;
    }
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
            AddBoostTime(offer.boost_hours, 0, offer.boost_kind);
            break;
        case ShopEffect::Chest:
            ChestWindowOpen(offer.chest_elements);
            break;
        case ShopEffect::Hidden:
            break;
    }
}

void Base::ShopGoldPacks_Prepare() {
    const std::vector<platform::Product> products = platform::Current().purchases->Products();
    if (products.empty()) {
        platform::LogWarning("Shop: no store on this device, gold packs are not on sale");
    }
    for (size_t i = 0; i < goldPacks.size(); ++i) {
        const GoldPackUI& cell = goldPacks.at(i);
        if (cell.root == nullptr) {
            continue;
        }
        cell.root->SetActive(i < products.size());
        if (i >= products.size()) {
            continue;
        }
        const platform::Product& product = products.at(i);
        SetText(cell.title, product.title);
        SetText(cell.amount, std::to_string(product.gold_amount));
        SetText(cell.price, product.price_text);
        if (cell.buy != nullptr) {
            cell.buy->OnClick.SetListener([this, id = product.id] {
                PlayButtonSound();
                platform::Current().purchases->Buy(id);
            });
        }
    }
}

}  // namespace starhold
