// The planet view's fixed interface laid out for a portrait phone (1080x1920 reference, inside the safe
// area): stats along the top, the planet's title and switch buttons, its balance, production and storage, the
// building buttons and the bottom bar, and the windows that open over it.
#include "game/ui/planet_view_layout.h"

#include <string>

#include "game/ui/ui_kit.h"

#include "game/core/safeguards.h"

namespace starhold {

namespace {

using platform::TextAlignment;
using ui::Box;
using ui::Fill;
using ui::Label;
using ui::MakeButton;
using ui::Picture;

constexpr int kBuildingKinds = 10;
constexpr float kBottomBarHeight = 150.0F;
constexpr float kBuildButtonsHeight = 520.0F;

// Gold, level and settings on the first row; the five planets' balances on the second.
void BuildStatsPanel(platform::Node& safe) {
    platform::Node& stats =
        Box(safe, "StatsPanel", {0.5F, 0.0F}, {0.5F, 0.0F}, {0.0F, 12.0F}, {1056.0F, 236.0F});
    Picture(stats, "ui/panel", ui::kPanel);

    platform::Node& gold =
        Box(stats, "GoldButton", {0.0F, 0.0F}, {0.0F, 0.0F}, {16.0F, 14.0F}, {330.0F, 96.0F});
    MakeButton(gold, ui::kPanelDark, "ui/panel_small");
    Picture(Box(gold, "Icon", {0.0F, 0.5F}, {0.0F, 0.5F}, {10.0F, 0.0F}, {76.0F, 76.0F}), "icon/gold");
    Label(Box(gold, "GoldText", {0.0F, 0.5F}, {0.0F, 0.5F}, {96.0F, 0.0F}, {170.0F, 80.0F}), "0", 50,
          TextAlignment::MiddleLeft, ui::kGold);
    platform::Node& plus = Box(gold, "Plus", {1.0F, 0.5F}, {1.0F, 0.5F}, {-10.0F, 0.0F}, {56.0F, 56.0F});
    Picture(plus, "ui/circle", ui::kButtonGreen);
    Label(Fill(plus, "Text"), "+", 44);

    platform::Node& level =
        Box(stats, "StatsButton", {0.5F, 0.0F}, {0.5F, 0.0F}, {40.0F, 14.0F}, {420.0F, 96.0F});
    MakeButton(level, ui::kPanelDark, "ui/panel_small");
    platform::Node& badge =
        Box(level, "LevelBadge", {0.0F, 0.5F}, {0.0F, 0.5F}, {8.0F, 0.0F}, {80.0F, 80.0F});
    Picture(badge, "ui/circle", ui::kButton);
    Label(Fill(badge, "LevelText"), "1", 44);
    Label(Box(level, "PopulationText", {0.0F, 0.0F}, {0.0F, 0.0F}, {100.0F, 6.0F}, {300.0F, 40.0F}), "0", 30,
          TextAlignment::MiddleLeft, ui::kTextDim);
    platform::Node& slider =
        Box(level, "LevelSlider", {0.0F, 1.0F}, {0.0F, 1.0F}, {100.0F, -10.0F}, {300.0F, 36.0F});
    slider.AddComponent<platform::Slider>().interactable = false;
    Label(Fill(slider, "Text"), "", 22);
    ui::NewMark(level);

    platform::Node& settings =
        Box(stats, "SettingsButton", {1.0F, 0.0F}, {1.0F, 0.0F}, {-16.0F, 14.0F}, {96.0F, 96.0F});
    MakeButton(settings, ui::kPanelDark, "ui/panel_small");
    Picture(Box(settings, "Icon", {0.5F, 0.5F}, {0.5F, 0.5F}, {0.0F, 0.0F}, {64.0F, 64.0F}), "icon/settings");

    platform::Node& planets =
        Box(stats, "PlanetStats", {0.5F, 1.0F}, {0.5F, 1.0F}, {0.0F, -12.0F}, {1024.0F, 100.0F});
    for (int k = 0; k < 5; ++k) {
        platform::Node& line = Box(planets, "PlanetStat" + std::to_string(k), {0.0F, 0.5F}, {0.0F, 0.5F},
                                   {204.8F * static_cast<float>(k), 0.0F}, {200.0F, 92.0F});
        Picture(line, "ui/panel_small", ui::kPanelDark);
        Picture(Box(line, "Icon", {0.0F, 0.5F}, {0.0F, 0.5F}, {8.0F, 0.0F}, {56.0F, 56.0F}),
                "icon/currency/" + std::to_string(k));
        Label(Box(line, "Text", {0.0F, 0.5F}, {0.0F, 0.5F}, {68.0F, 0.0F}, {128.0F, 60.0F}), "0", 34,
              TextAlignment::MiddleLeft);
    }
}

// The title line with the switch buttons, the balance, the production line and the storage bar.
void BuildPlanetHeader(platform::Node& safe) {
    platform::Node& header =
        Box(safe, "PlanetHeader", {0.5F, 0.0F}, {0.5F, 0.0F}, {0.0F, 260.0F}, {1056.0F, 330.0F});
    for (int side = 0; side < 2; ++side) {
        const bool left = side == 0;
        platform::Node& arrow =
            Box(header, left ? "PlanetLeftButton" : "PlanetRightButton", {left ? 0.0F : 1.0F, 0.0F},
                {left ? 0.0F : 1.0F, 0.0F}, {left ? 8.0F : -8.0F, 6.0F}, {110.0F, 110.0F});
        MakeButton(arrow, {0.07F, 0.10F, 0.24F, 0.7F}, "ui/circle");
        Picture(Box(arrow, "Icon", {0.5F, 0.5F}, {0.5F, 0.5F}, {0.0F, 0.0F}, {60.0F, 60.0F}),
                left ? "icon/left" : "icon/right");
        if (!left) {
            ui::NewMark(arrow).SetName("PlanetNewMark");
        }
    }
    Label(Box(header, "PlanetText", {0.5F, 0.0F}, {0.5F, 0.0F}, {0.0F, 16.0F}, {800.0F, 90.0F}), "", 64);

    platform::Node& score = Box(header, "Score", {0.5F, 0.0F}, {0.5F, 0.0F}, {0.0F, 116.0F}, {700.0F, 80.0F});
    Picture(Box(score, "ScoreImage", {0.5F, 0.5F}, {1.0F, 0.5F}, {-150.0F, 0.0F}, {72.0F, 72.0F}),
            "icon/currency/0");
    Label(Box(score, "ScoreText", {0.5F, 0.5F}, {0.0F, 0.5F}, {-138.0F, 0.0F}, {420.0F, 80.0F}), "0", 62,
          TextAlignment::MiddleLeft, ui::kGold);

    platform::Node& production =
        Box(header, "ProductionLine", {0.5F, 0.0F}, {0.5F, 0.0F}, {0.0F, 196.0F}, {760.0F, 56.0F});
    Label(Box(production, "DPSText", {0.5F, 0.5F}, {1.0F, 0.5F}, {40.0F, 0.0F}, {420.0F, 56.0F}), "", 38,
          TextAlignment::MiddleRight, ui::kGreen);
    platform::Node& boost =
        Box(production, "BoostIcon", {0.5F, 0.5F}, {0.0F, 0.5F}, {60.0F, 0.0F}, {56.0F, 56.0F});
    Picture(boost, "icon/boost");
    Label(Box(boost, "BoostTimer", {1.0F, 0.5F}, {0.0F, 0.5F}, {8.0F, 0.0F}, {200.0F, 50.0F}), "", 32,
          TextAlignment::MiddleLeft, ui::kGold);
    boost.SetActive(false);
    platform::Node& boost_add =
        Box(production, "BoostAddButton", {1.0F, 0.5F}, {1.0F, 0.5F}, {0.0F, 0.0F}, {64.0F, 56.0F});
    MakeButton(boost_add, ui::kButtonGreen, "ui/panel_small");
    Picture(Box(boost_add, "Icon", {0.5F, 0.5F}, {0.5F, 0.5F}, {0.0F, 0.0F}, {44.0F, 44.0F}), "icon/boost");

    platform::Node& storage =
        Box(header, "StorageBar", {0.5F, 0.0F}, {0.5F, 0.0F}, {0.0F, 256.0F}, {900.0F, 70.0F});
    Picture(Box(storage, "Icon", {0.0F, 0.5F}, {0.0F, 0.5F}, {0.0F, 0.0F}, {64.0F, 64.0F}), "icon/storage");
    platform::Node& slider =
        Box(storage, "StorageSlider", {0.0F, 0.5F}, {0.0F, 0.5F}, {76.0F, 0.0F}, {680.0F, 56.0F});
    slider.AddComponent<platform::Slider>().interactable = false;
    Label(Box(slider, "Title", {0.0F, 0.5F}, {0.0F, 0.5F}, {20.0F, 0.0F}, {500.0F, 50.0F}), "", 28,
          TextAlignment::MiddleLeft, {1.0F, 1.0F, 1.0F, 0.7F});
    Label(Box(slider, "Percent", {1.0F, 0.5F}, {1.0F, 0.5F}, {-16.0F, 0.0F}, {120.0F, 50.0F}), "0%", 30,
          TextAlignment::MiddleRight);
    platform::Node& full =
        Box(storage, "StorageFull", {0.0F, 1.0F}, {0.0F, 0.0F}, {76.0F, 0.0F}, {680.0F, 34.0F});
    Label(full, "", 26, TextAlignment::MiddleCenter, ui::kRed);
    full.SetActive(false);
    platform::Node& extender =
        Box(storage, "ExtenderMarker", {1.0F, 0.5F}, {1.0F, 0.5F}, {-8.0F, 0.0F}, {120.0F, 56.0F});
    Picture(extender, "ui/panel_small", {0.9F, 0.7F, 0.1F, 0.85F});
    Label(Fill(extender, "Text"), "x24", 30);
    extender.SetActive(false);
    platform::Node& add =
        Box(storage, "StorageAddButton", {1.0F, 0.5F}, {1.0F, 0.5F}, {-8.0F, 0.0F}, {120.0F, 56.0F});
    MakeButton(add, ui::kButtonGreen, "ui/panel_small");
    Label(Fill(add, "Text"), "+", 44);
}

// The middle of the screen, over the planet: lock line, buy button and the hints.
void BuildPlanetCentre(platform::Node& safe) {
    Label(Box(safe, "PlanetLockText", {0.5F, 0.5F}, {0.5F, 0.5F}, {0.0F, -160.0F}, {900.0F, 80.0F}), "", 48)
        .color = ui::kTextDim;
    Label(Box(safe, "PlanetLockDescText", {0.5F, 0.5F}, {0.5F, 0.5F}, {0.0F, -90.0F}, {900.0F, 60.0F}), "",
          34)
        .color = ui::kTextDim;
    platform::Node& buy =
        Box(safe, "PlanetBuyButton", {0.5F, 0.5F}, {0.5F, 0.5F}, {0.0F, 40.0F}, {440.0F, 130.0F});
    MakeButton(buy, ui::kButtonGreen);
    Label(Box(buy, "Caption", {0.5F, 0.0F}, {0.5F, 0.0F}, {0.0F, 6.0F}, {420.0F, 50.0F}), "", 34);
    Picture(Box(buy, "Icon", {0.5F, 1.0F}, {1.0F, 1.0F}, {-70.0F, -8.0F}, {60.0F, 60.0F}), "icon/currency/0");
    Label(Box(buy, "Text", {0.5F, 1.0F}, {0.0F, 1.0F}, {-62.0F, -8.0F}, {240.0F, 62.0F}), "", 48,
          TextAlignment::MiddleLeft, ui::kGold);
    buy.SetActive(false);
    platform::Node& tap = Box(safe, "TapHint", {0.5F, 0.5F}, {0.5F, 0.5F}, {0.0F, 180.0F}, {800.0F, 80.0F});
    Label(tap, "", 44, TextAlignment::MiddleCenter, ui::kGold);
    tap.SetActive(false);
}

// Two rows of five building buttons above the bottom bar, each with picture, title, price and production.
void BuildBuildingButtons(platform::Node& safe) {
    platform::Node& bar = Box(safe, "BuildButtons", {0.5F, 1.0F}, {0.5F, 1.0F},
                              {0.0F, -kBottomBarHeight - 6.0F}, {1056.0F, kBuildButtonsHeight});
    Picture(bar, "ui/panel", ui::kPanel);
    for (int k = 0; k < kBuildingKinds; ++k) {
        const int column_index = k % 5;
        const int row_index = k / 5;
        const auto col = static_cast<float>(column_index);
        const auto row = static_cast<float>(row_index);
        platform::Node& button = Box(bar, "Button" + std::to_string(k), {0.0F, 0.0F}, {0.0F, 0.0F},
                                     {14.0F + 206.0F * col, 14.0F + 250.0F * row}, {200.0F, 242.0F});
        MakeButton(button, ui::kButton);
        Picture(Box(button, "Image", {0.5F, 0.0F}, {0.5F, 0.0F}, {0.0F, 10.0F}, {96.0F, 96.0F}),
                "icon/building/" + std::to_string(k));
        Label(Box(button, "Title", {0.5F, 0.0F}, {0.5F, 0.0F}, {0.0F, 108.0F}, {192.0F, 40.0F}), "", 28);
        Picture(Box(button, "Currency", {0.0F, 0.0F}, {0.0F, 0.0F}, {12.0F, 152.0F}, {40.0F, 40.0F}),
                "icon/currency/0");
        Label(Box(button, "Price", {0.0F, 0.0F}, {0.0F, 0.0F}, {54.0F, 148.0F}, {140.0F, 48.0F}), "", 34,
              TextAlignment::MiddleLeft, ui::kGold);
        Label(Box(button, "Production", {0.5F, 0.0F}, {0.5F, 0.0F}, {0.0F, 198.0F}, {192.0F, 36.0F}), "", 26,
              TextAlignment::MiddleCenter, ui::kGreen);
    }
    ui::NewMark(bar).SetName("BuildingNewMark");
    platform::Node& hint =
        Box(bar, "FirstBuildingHint", {0.0F, 0.0F}, {0.0F, 1.0F}, {14.0F, -6.0F}, {360.0F, 80.0F});
    Picture(hint, "ui/panel_small", {0.95F, 0.75F, 0.15F, 0.95F});
    Label(Fill(hint, "Text"), "", 34, TextAlignment::MiddleCenter, {0.1F, 0.08F, 0.0F, 1.0F}).outline_width =
        0.0F;
    hint.SetActive(false);
}

void BuildBottomBar(platform::Node& safe) {
    platform::Node& bottom = Box(safe, "BottomPanel", {0.5F, 1.0F}, {0.5F, 1.0F}, {0.0F, -4.0F},
                                 {1056.0F, kBottomBarHeight - 8.0F});
    Picture(bottom, "ui/panel", ui::kPanelDark);
    struct Entry {
        const char* name;
        const char* icon;
        float x;
    };
    const Entry entries[] = {{"MapButton", "icon/map", 0.14F},
                             {"ExpeditionButton", "icon/element/0", 0.38F},
                             {"TerraformButton", "icon/element/2", 0.62F},
                             {"ShopButton", "icon/shop", 0.86F}};
    for (const Entry& entry : entries) {
        platform::Node& button =
            Box(bottom, entry.name, {entry.x, 0.5F}, {0.5F, 0.5F}, {0.0F, 0.0F}, {220.0F, 118.0F});
        MakeButton(button, ui::kButton);
        Picture(Box(button, "Icon", {0.5F, 0.5F}, {0.5F, 0.5F}, {0.0F, 0.0F}, {80.0F, 80.0F}), entry.icon);
    }
}

// A dimmed screen that catches every touch, with a centred panel on it.
platform::Node& BuildWindow(platform::Node& safe, const std::string& name, glm::vec2 size) {
    platform::Node& window = Fill(safe, name);
    Picture(window, "", {0.0F, 0.0F, 0.02F, 0.6F});
    platform::Node& panel = Box(window, "Panel", {0.5F, 0.5F}, {0.5F, 0.5F}, {0.0F, 0.0F}, size);
    Picture(panel, "ui/panel", {0.08F, 0.12F, 0.30F, 0.97F});
    window.SetActive(false);
    return panel;
}

platform::Node& WindowButton(platform::Node& panel, const std::string& name, const std::string& caption,
                             float x, platform::Color color) {
    platform::Node& button = Box(panel, name, {x, 1.0F}, {0.5F, 1.0F}, {0.0F, -36.0F}, {300.0F, 110.0F});
    MakeButton(button, color);
    Label(Fill(button, "Text"), caption, 44);
    return button;
}

void BuildInfoWindow(platform::Node& safe) {
    platform::Node& panel = BuildWindow(safe, "InfoWindow", {920.0F, 760.0F});
    Label(Box(panel, "Title", {0.5F, 0.0F}, {0.5F, 0.0F}, {0.0F, 36.0F}, {840.0F, 90.0F}), "", 54,
          TextAlignment::MiddleCenter, ui::kGold);
    Label(Box(panel, "Text", {0.5F, 0.0F}, {0.5F, 0.0F}, {0.0F, 140.0F}, {820.0F, 420.0F}), "", 38,
          TextAlignment::TopCenter);
    WindowButton(panel, "OkButton", "OK", 0.5F, ui::kButton);
    WindowButton(panel, "YesButton", "Yes", 0.27F, ui::kButtonGreen);
    WindowButton(panel, "NoButton", "No", 0.73F, ui::kButtonRed);
}

void BuildEventWindow(platform::Node& safe) {
    platform::Node& panel = BuildWindow(safe, "EventWindow", {920.0F, 860.0F});
    platform::Node& glow = Box(panel, "Glow", {0.5F, 0.0F}, {0.5F, 0.0F}, {0.0F, 10.0F}, {300.0F, 300.0F});
    Picture(glow, "ui/glow", {1.0F, 0.85F, 0.4F, 0.8F}).raycast_target = false;
    Picture(Box(panel, "Image", {0.5F, 0.0F}, {0.5F, 0.0F}, {0.0F, 60.0F}, {200.0F, 200.0F}), "");
    Label(Box(panel, "Title", {0.5F, 0.0F}, {0.5F, 0.0F}, {0.0F, 290.0F}, {840.0F, 90.0F}), "", 54,
          TextAlignment::MiddleCenter, ui::kGold);
    Label(Box(panel, "Text", {0.5F, 0.0F}, {0.5F, 0.0F}, {0.0F, 390.0F}, {820.0F, 300.0F}), "", 38,
          TextAlignment::TopCenter);
    WindowButton(panel, "Button", "OK", 0.5F, ui::kButton);
}

}  // namespace

void BuildMainInterface(platform::Node& canvas, platform::Node& safe_area) {
    BuildBubbleAreas(safe_area);
    platform::Node& planet_ui = Fill(safe_area, "PlanetUI");
    BuildPlanetCentre(planet_ui);
    BuildPlanetHeader(planet_ui);
    BuildBuildingButtons(planet_ui);
    BuildBottomBar(planet_ui);
    BuildTraderShipPanel(safe_area);
    BuildWorldmapUI(safe_area);
    BuildStatsPanel(safe_area);
    BuildSpaceLog(safe_area);
    platform::Node& shop = Fill(safe_area, "ShopPanel");
    BuildShopPanel(shop);
    shop.SetActive(false);
    BuildEventWindow(safe_area);  // over the shop: a chest bought there shows what it held
    BuildInfoWindow(safe_area);
    BuildEffectsLayer(canvas);
}

}  // namespace starhold
