// The shop panel's layout (title, back button, the two tabs, the sideways list of item cells and the page of
// gold packs) and its look-up.
#include "game/ui/shop_panel.h"

#include <string>

#include "platform/services.h"

#include "game/economy/shop_catalog.h"
#include "game/services/localize.h"
#include "game/ui/panel_lookup.h"
#include "game/ui/shop_scroll.h"
#include "game/ui/ui_kit.h"

#include "game/core/safeguards.h"

namespace starhold {

namespace {

using platform::TextAlignment;
using ui::Box;
using ui::Fill;
using ui::Label;
using ui::MakeButton;
using ui::Paragraph;
using ui::Picture;

// Builds the shop's node tree once, hidden, and later finds the same nodes again by name to fill
// the panel's widget pointers. The builder lays out the title line and tabs, then two pages at the
// same height, whose cells carry their index in the node name. The look-up rebuilds those names
// from the same constants, so a renamed or re-nested node must change on both sides. It needs the
// tree to exist, and it reaches the item cells through the content pointer that the builder stores
// in the scroll component.
constexpr float kPagesTop = 330.0F;      // canvas units from the panel's top
constexpr float kItemsHeight = 1080.0F;  // the item cells' height
constexpr float kPackWidth = 470.0F;     // a gold-pack cell
constexpr float kPackHeight = 560.0F;
constexpr float kPackSpacing = 40.0F;

// The pivot picks which edge of the tab sits at `x` from the panel's middle. The items tab (pivot
// 1, x -10) spans -450 to -10 and the gold tab (pivot 0, x 10) spans 10 to 450, which leaves a gap
// of 20 between them.
platform::Node& Tab(platform::Node& panel, std::string_view name, const std::string& text, float pivot_x,
                    float x) {
    platform::Node& tab = Box(panel, name, {0.5F, 0.0F}, {pivot_x, 0.0F}, {x, 190.0F}, {440.0F, 110.0F});
    MakeButton(tab).dim_when_not_interactable = false;
    Label(Fill(tab, "Text"), text, 40);
    return tab;
}

// Picture, its caption line, title, description, price with the gold icon and the buy button.
void ItemCell(platform::Node& content, int index) {
    // Cells hang from the content's left edge, one width plus one spacing apart: cell 0 starts at
    // the left padding, cell 2 two such steps further on. The content is what scrolls, so these
    // positions stay fixed.
    platform::Node& cell =
        Box(content, std::string(ShopPanel::kItem) + std::to_string(index), {0.0F, 0.5F}, {0.0F, 0.5F},
            {kShopListPaddingLeft + static_cast<float>(index) * (kShopCellWidth + kShopCellSpacing), 0.0F},
            {kShopCellWidth, kItemsHeight});
    Picture(cell, "ui/panel", ui::kWindowPanel);
    Picture(Box(cell, ShopPanel::kIcon, {0.5F, 0.0F}, {0.5F, 0.0F}, {0.0F, 40.0F}, {200.0F, 200.0F}), "");
    Label(Box(cell, ShopPanel::kIconText, {0.5F, 0.0F}, {0.5F, 0.0F}, {0.0F, 250.0F}, {280.0F, 60.0F}), "",
          30, TextAlignment::MiddleCenter, ui::kGreen);
    Paragraph(Box(cell, ShopPanel::kTitle, {0.5F, 0.0F}, {0.5F, 0.0F}, {0.0F, 330.0F}, {280.0F, 100.0F}), "",
              40, TextAlignment::MiddleCenter);
    // The description ends 790 units below the cell's top. The price, placed from the bottom edge,
    // starts at 840 and the buy button at 930, so a taller description or a lower cell height soon
    // makes them overlap.
    Paragraph(
        Box(cell, ShopPanel::kDescription, {0.5F, 0.0F}, {0.5F, 0.0F}, {0.0F, 450.0F}, {270.0F, 340.0F}), "",
        28, TextAlignment::TopCenter, ui::kTextDim);
    // Moved 24 to the right of the middle to make room for the gold icon, which hangs outside the
    // box on its left. Icon and price together then span about -130 to 114 around the cell's
    // middle.
    platform::Node& price =
        Box(cell, ShopPanel::kPrice, {0.5F, 1.0F}, {0.5F, 1.0F}, {24.0F, -170.0F}, {180.0F, 70.0F});
    Label(price, "", 44, TextAlignment::MiddleLeft, ui::kGold);
    Picture(Box(price, "GoldIcon", {0.0F, 0.5F}, {1.0F, 0.5F}, {-8.0F, 0.0F}, {56.0F, 56.0F}), "icon/gold");
    platform::Node& buy =
        Box(cell, ShopPanel::kBuyButton, {0.5F, 1.0F}, {0.5F, 1.0F}, {0.0F, -40.0F}, {240.0F, 110.0F});
    MakeButton(buy, ui::kButtonGreen);
    Label(Fill(buy, "Text"), Localize("shop_buy"), 40);
}

// Two by two: gold icon, amount, the store's title and the buy button carrying the store's price.
void GoldPackCell(platform::Node& page, int index) {
    // The half steps put the two columns evenly about the page's middle: with a step of 510 the
    // cell centres lie at -255 and 255, 40 apart edge to edge. Index 3 gives column 0.5 and row 1,
    // so its cell is centred at x 255 with its top at 660.
    const float column = static_cast<float>(index % 2) - 0.5F;  // -0.5 left, 0.5 right
    const int row_index = index / 2;                            // two cells a row
    const float row = static_cast<float>(row_index);
    platform::Node& cell =
        Box(page, std::string(ShopPanel::kPack) + std::to_string(index), {0.5F, 0.0F}, {0.5F, 0.0F},
            {column * (kPackWidth + kPackSpacing), 60.0F + row * (kPackHeight + kPackSpacing)},
            {kPackWidth, kPackHeight});
    Picture(cell, "ui/panel", ui::kWindowPanel);
    Picture(Box(cell, ShopPanel::kIcon, {0.5F, 0.0F}, {0.5F, 0.0F}, {0.0F, 40.0F}, {180.0F, 180.0F}),
            "icon/gold");
    Label(Box(cell, ShopPanel::kAmount, {0.5F, 0.0F}, {0.5F, 0.0F}, {0.0F, 230.0F}, {420.0F, 80.0F}), "", 60,
          TextAlignment::MiddleCenter, ui::kGold);
    Label(Box(cell, ShopPanel::kTitle, {0.5F, 0.0F}, {0.5F, 0.0F}, {0.0F, 320.0F}, {420.0F, 70.0F}), "", 34,
          TextAlignment::MiddleCenter, ui::kTextDim);
    platform::Node& buy =
        Box(cell, ShopPanel::kBuyButton, {0.5F, 1.0F}, {0.5F, 1.0F}, {0.0F, -40.0F}, {320.0F, 110.0F});
    MakeButton(buy, ui::kButtonGreen);
    // In a gold pack this label is the price itself, which the look-up stores as the cell's price;
    // an item cell has a separate price node and a fixed caption on its button.
    Label(Fill(buy, ShopPanel::kBuyButtonText), "", 44);
}

}  // namespace

void ShopPanel::Build(platform::Node& safe_area) {
    platform::Node& shop_panel = Fill(safe_area, kRoot);
    // The background covers the whole screen and takes every touch, so nothing below the shop shows or reacts
    // while it is open; everything else keeps to the column, whatever the screen's shape.
    Picture(Fill(shop_panel, "Background"), "", ui::kScreenBackground);
    // Half the column's width. The back button and the balance are placed from the screen's middle
    // by this amount, so they stay 30 inside the column's edges on a wider screen.
    constexpr float kColumnEdge = ui::kColumnWidth / 2.0F;
    Label(Box(shop_panel, "Title", {0.5F, 0.0F}, {0.5F, 0.0F}, {0.0F, 50.0F}, {700.0F, 110.0F}),
          Localize("shop_title"), 64);
    platform::Node& back = Box(shop_panel, kBackButton, {0.5F, 0.0F}, {0.0F, 0.0F},
                               {30.0F - kColumnEdge, 50.0F}, {130.0F, 110.0F});
    MakeButton(back, ui::kButton);
    Picture(Box(back, "Icon", {0.5F, 0.5F}, {0.5F, 0.5F}, {0.0F, 0.0F}, {64.0F, 64.0F}), "ui/chevron_left");
    // The balance stays in sight while the shop covers the stats panel.
    platform::Node& balance =
        Box(shop_panel, kBalance, {0.5F, 0.0F}, {1.0F, 0.0F}, {kColumnEdge - 30.0F, 50.0F}, {250.0F, 110.0F});
    Picture(balance, "ui/panel_small", ui::kWindowPanel);
    Picture(Box(balance, "Icon", {0.0F, 0.5F}, {0.0F, 0.5F}, {12.0F, 0.0F}, {70.0F, 70.0F}), "icon/gold");
    Label(Box(balance, kBalanceText, {0.0F, 0.5F}, {0.0F, 0.5F}, {92.0F, 0.0F}, {150.0F, 80.0F}), "0", 44,
          TextAlignment::MiddleLeft, ui::kGold);
    Tab(shop_panel, kItemsTab, Localize("shop_items_tab"), 1.0F, -10.0F);
    Tab(shop_panel, kGoldTab, Localize("shop_gold_tab"), 0.0F, 10.0F);

    // The page starts 30 below the tabs, which end at 300. It is 40 taller than the cells, and
    // these are centred vertically, so 20 stays free above and below them.
    platform::Node& items = Box(shop_panel, kItemsPage, {0.5F, 0.0F}, {0.5F, 0.0F}, {0.0F, kPagesTop},
                                {ui::kColumnWidth, kItemsHeight + 40.0F});
    platform::Node& list = Fill(items, kItemsList);
    // A list that does not scroll itself (the shop's own drag moves the cells): it keeps the cells that are
    // scrolled aside from showing, or catching a finger, outside the column.
    list.AddComponent<platform::ScrollList>().interactable = false;
    // Counts the visible items, not all the cells built below, because this width sets how far the
    // strip can scroll. Each counted cell brings its own spacing, so one spacing also comes before
    // the right padding.
    const float content_width = kShopListPaddingLeft + kShopListPaddingRight +
                                (kShopCellWidth + kShopCellSpacing) * kShopVisibleItems;
    platform::Node& content =
        Box(list, "Content", {0.0F, 0.5F}, {0.0F, 0.5F}, {0.0F, 0.0F}, {content_width, kItemsHeight + 40.0F});
    // The scroll component sits on the viewport node and moves this child. Without the pointer the
    // strip would not move and the look-up would have no parent for the item cells.
    list.AddComponent<ShopScroll>().content = &content;
    for (int i = 0; i < kShopItems; ++i) {
        ItemCell(content, i);
    }

    // Two rows of 560, the gap of 40 and 120 of margin make 1280. The rows fill 60 to 1220, which
    // leaves 60 at each end; a third row would need more height here.
    platform::Node& gold = Box(shop_panel, kGoldPage, {0.5F, 0.0F}, {0.5F, 0.0F}, {0.0F, kPagesTop},
                               {ui::kColumnWidth, 2.0F * kPackHeight + kPackSpacing + 120.0F});
    for (int i = 0; i < kGoldPacks; ++i) {
        GoldPackCell(gold, i);
    }
    // Both pages occupy the same place, so only one may be active at a time; the items page is the
    // one left on.
    gold.SetActive(false);
    shop_panel.SetActive(false);
}

// True means only that the root was found. Single widgets can still be null, so callers have to
// check the ones they use.
bool ShopPanel::Lookup(platform::Node* safe_area, platform::Node* canvas) {
    using ui::Find;
    using ui::Path;
    // The safe area is tried first, and the first match ends the search. Either parent may be
    // null.
    for (platform::Node* parent : {safe_area, canvas}) {
        if (platform::Node* found = parent != nullptr ? parent->Find(kRoot) : nullptr) {
            root = found;
            break;
        }
    }
    if (root == nullptr) {
        return false;
    }
    ShopBackButton = Find<platform::Button>(root, kBackButton);
    // Tabs and item buy buttons also have a child called "Text", so the path goes through the
    // balance node.
    ShopGoldText = Find<platform::Text>(root, Path(kBalance, kBalanceText));
    ShopItemsTab = Find<platform::Button>(root, kItemsTab);
    ShopGoldTab = Find<platform::Button>(root, kGoldTab);
    ShopItemsPage = Find(root, kItemsPage);
    ShopGoldPage = Find(root, kGoldPage);
    ShopItemsList = Find<ShopScroll>(root, Path(kItemsPage, kItemsList));
    platform::Node* content = ShopItemsList != nullptr ? ShopItemsList->content : nullptr;
    for (int i = 0; i < kShopItems; ++i) {
        ShopItemUI& cell = shopItems.at(static_cast<size_t>(i));
        cell.root = Find(content, std::string(kItem) + std::to_string(i));
        // A missing cell is logged and skipped, so the remaining cells and the gold packs are
        // still bound.
        if (cell.root == nullptr) {
            platform::LogError("Shop: item cell " + std::to_string(i) + " not found");
            continue;
        }
        cell.icon = Find<platform::Image>(cell.root, kIcon);
        cell.icon_text = Find<platform::Text>(cell.root, kIconText);
        cell.title = Find<platform::Text>(cell.root, kTitle);
        cell.description = Find<platform::Text>(cell.root, kDescription);
        cell.price = Find<platform::Text>(cell.root, kPrice);
        cell.buy = Find<platform::Button>(cell.root, kBuyButton);
    }
    for (int i = 0; i < kGoldPacks; ++i) {
        GoldPackUI& cell = goldPacks.at(static_cast<size_t>(i));
        cell.root = Find(ShopGoldPage, std::string(kPack) + std::to_string(i));
        cell.title = Find<platform::Text>(cell.root, kTitle);
        cell.amount = Find<platform::Text>(cell.root, kAmount);
        cell.price = Find<platform::Text>(cell.root, Path(kBuyButton, kBuyButtonText));
        cell.buy = Find<platform::Button>(cell.root, kBuyButton);
    }
    return true;
}

}  // namespace starhold
