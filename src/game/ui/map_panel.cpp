// The layout of the galaxy map's interface (its bottom panel) and its look-up.
#include "game/ui/map_panel.h"

#include "game/ui/panel_lookup.h"
#include "game/ui/ui_kit.h"

#include "game/core/safeguards.h"

namespace starhold {

void MapPanel::Build(platform::Node& safe_area) {
    using platform::TextAlignment;
    platform::Node& map_ui = ui::Fill(safe_area, kRoot);
    platform::Node& bottom =
        ui::Box(map_ui, kBottom, {0.5F, 1.0F}, {0.5F, 1.0F}, {0.0F, -12.0F}, {1056.0F, 300.0F});
    ui::Picture(bottom, "ui/panel", kBottomIdle);
    // Anchored to the panel's top edge but with its pivot at its own bottom, so the button stands
    // 12 units above the panel. It is a child of the panel and not of the selected root, so hiding
    // the selection does not hide it.
    platform::Node& to_planets =
        ui::Box(bottom, kToPlanetsButton, {0.0F, 0.0F}, {0.0F, 1.0F}, {0.0F, -12.0F}, {120.0F, 110.0F});
    ui::MakeButton(to_planets, ui::kButton, "ui/circle");
    ui::Picture(ui::Box(to_planets, "Icon", {0.5F, 0.5F}, {0.5F, 0.5F}, {0.0F, 0.0F}, {64.0F, 64.0F}),
                "icon/currency/0");
    platform::Node& selected = ui::Fill(bottom, kSelectedRoot, 16.0F);
    ui::Label(ui::Box(selected, kTitle, {0.5F, 0.0F}, {0.5F, 0.0F}, {0.0F, 0.0F}, {980.0F, 80.0F}), "", 54);
    // Manage sits bottom left and buy bottom right. Their widths, 560 and 420, add up to 980 of
    // the panel's 1056, so they stay clear of each other.
    platform::Node& manage =
        ui::Box(selected, kManageButton, {0.0F, 1.0F}, {0.0F, 1.0F}, {0.0F, 0.0F}, {560.0F, 170.0F});
    ui::MakeButton(manage, ui::kButton);
    ui::Picture(ui::Box(manage, kPlanetImage, {0.0F, 0.5F}, {0.0F, 0.5F}, {20.0F, 0.0F}, {110.0F, 110.0F}),
                "icon/currency/0");
    ui::Label(ui::Box(manage, kPlanetName, {0.0F, 0.5F}, {0.0F, 0.5F}, {150.0F, 0.0F}, {390.0F, 100.0F}), "",
              46, TextAlignment::MiddleLeft);
    platform::Node& buy =
        ui::Box(selected, kPlanetBuyButton2, {1.0F, 1.0F}, {1.0F, 1.0F}, {0.0F, 0.0F}, {420.0F, 170.0F});
    ui::MakeButton(buy, ui::kButtonGreen);
    ui::Label(ui::Box(buy, ui::kBuyCaption, {0.5F, 0.0F}, {0.5F, 0.0F}, {0.0F, 12.0F}, {400.0F, 56.0F}), "",
              38);
    // The icon's right edge is at -60 from the middle and the price's left edge at -52. The gap
    // stays 8 units however long the left-aligned price gets.
    ui::Picture(ui::Box(buy, ui::kBuyIcon, {0.5F, 1.0F}, {1.0F, 1.0F}, {-60.0F, -16.0F}, {64.0F, 64.0F}),
                "icon/currency/0");
    ui::Label(ui::Box(buy, ui::kBuyPrice, {0.5F, 1.0F}, {0.0F, 1.0F}, {-52.0F, -16.0F}, {240.0F, 70.0F}), "",
              50, TextAlignment::MiddleLeft, ui::kGold);
    map_ui.SetActive(false);
}

// Only a missing root gives false, and the other pointers are then left as they were. With true, a
// single widget may still be null, since `Find` does not log a missing one.
bool MapPanel::Lookup(platform::Node* safe_area) {
    using ui::Find;
    using ui::Path;
    WorldmapUI = Find(safe_area, kRoot);
    if (WorldmapUI == nullptr) {
        return false;
    }
    MapPanel_Bottom = Find(WorldmapUI, kBottom);
    // Found before the title, the manage button and the buy button, whose look-ups start from this
    // node. If it is null, theirs give null as well.
    MapPanel_SelectedRoot = Find(WorldmapUI, Path(kBottom, kSelectedRoot));
    MapPanel_Title = Find<platform::Text>(MapPanel_SelectedRoot, kTitle);
    MapPanel_ManageButton = Find<platform::Button>(MapPanel_SelectedRoot, kManageButton);
    MapPanel_PlanetImage = Find<platform::Image>(MapPanel_SelectedRoot, Path(kManageButton, kPlanetImage));
    MapPanel_PlanetName = Find<platform::Text>(MapPanel_SelectedRoot, Path(kManageButton, kPlanetName));
    MapPanel_ToPlanetsButton = Find<platform::Button>(MapPanel_Bottom, kToPlanetsButton);
    PlanetBuyButton2 = Find(MapPanel_SelectedRoot, kPlanetBuyButton2);
    return true;
}

}  // namespace starhold
