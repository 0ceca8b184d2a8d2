// The shop over the planet view: title line with the back button and the gold balance, the items tab (a
// sideways list of offer cells) and the real-money tab (the gold packs).
#pragma once

#include <array>
#include <string_view>

#include "platform/scene.h"
#include "platform/widgets.h"

namespace starhold {

class ShopScroll;

struct ShopPanel {
    static constexpr int kShopItems = 9;  // cells of the items list, hidden ones included
    static constexpr int kGoldPacks = 4;  // cells of the real-money tab
    // Node names, shared by the builder and the look-up (whose paths show the nesting).
    static constexpr std::string_view kRoot = "ShopPanel";
    static constexpr std::string_view kBackButton = "BackButton";
    static constexpr std::string_view kBalance = "Balance";
    static constexpr std::string_view kBalanceText = "Text";
    static constexpr std::string_view kItemsTab = "ItemsTab";
    static constexpr std::string_view kGoldTab = "GoldTab";
    static constexpr std::string_view kItemsPage = "ItemsPage";
    static constexpr std::string_view kItemsList = "ItemsList";
    static constexpr std::string_view kItem = "Item";  // + cell index, in the list's content
    static constexpr std::string_view kGoldPage = "GoldPage";
    static constexpr std::string_view kPack = "Pack";  // + cell index
    // In the cells.
    static constexpr std::string_view kIcon = "Icon";
    static constexpr std::string_view kIconText = "IconText";
    static constexpr std::string_view kTitle = "Title";
    static constexpr std::string_view kDescription = "Description";
    static constexpr std::string_view kPrice = "Price";
    static constexpr std::string_view kAmount = "Amount";
    static constexpr std::string_view kBuyButton = "BuyButton";
    static constexpr std::string_view kBuyButtonText = "Text";

    struct ShopItemUI {
        platform::Node* root = nullptr;
        platform::Image* icon = nullptr;
        platform::Text* icon_text = nullptr;  // "IconText": the extender's owned / not owned line
        platform::Text* title = nullptr;
        platform::Text* description = nullptr;
        platform::Text* price = nullptr;
        platform::Button* buy = nullptr;
    };
    struct GoldPackUI {
        platform::Node* root = nullptr;
        platform::Text* title = nullptr;
        platform::Text* amount = nullptr;
        platform::Text* price = nullptr;
        platform::Button* buy = nullptr;
    };

    platform::Node* root = nullptr;
    platform::Button* ShopBackButton = nullptr;
    platform::Text* ShopGoldText = nullptr;  // the balance on the title line
    platform::Button* ShopItemsTab = nullptr;
    platform::Button* ShopGoldTab = nullptr;
    platform::Node* ShopItemsPage = nullptr;
    platform::Node* ShopGoldPage = nullptr;
    ShopScroll* ShopItemsList = nullptr;  // the horizontal list of item cells
    std::array<ShopItemUI, kShopItems> shopItems{};
    std::array<GoldPackUI, kGoldPacks> goldPacks{};

    // Makes the shop, hidden, under the safe-area panel. Texts of the cells are filled when it opens.
    static void Build(platform::Node& safe_area);
    // Finds the shop under the safe-area panel or else the canvas, and its widgets; false when there is none.
    bool Lookup(platform::Node* safe_area, platform::Node* canvas);
};

}  // namespace starhold
