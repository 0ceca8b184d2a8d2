// The stats panel's layout (gold, level and settings on the first row, the five planets' balances on the
// second) and its look-up.
#include "game/ui/stats_panel.h"

#include <string>

#include "game/ui/panel_lookup.h"
#include "game/ui/ui_kit.h"

#include "game/core/safeguards.h"

namespace starhold {

using platform::TextAlignment;
using ui::Box;
using ui::Fill;
using ui::Label;
using ui::MakeButton;
using ui::Picture;

// Builds the panel's node tree under the safe area, then finds the same widgets again by name and
// keeps pointers to them. Build is static and stores nothing, so the fields stay null until Lookup
// runs on a tree that Build has made. The two share the name constants but not the nesting: moving
// a node to another parent in Build means changing its path in Lookup as well.
void StatsPanel::Build(platform::Node& safe_area) {
    platform::Node& stats =
        Box(safe_area, kRoot, {0.5F, 0.0F}, {0.5F, 0.0F}, {0.0F, 12.0F}, {1056.0F, 236.0F});
    Picture(stats, "ui/panel", ui::kPanel);

    platform::Node& gold =
        Box(stats, kGoldButton, {0.0F, 0.0F}, {0.0F, 0.0F}, {16.0F, 14.0F}, {330.0F, 96.0F});
    MakeButton(gold, ui::kPanelDark, "ui/panel_small");
    Picture(Box(gold, "Icon", {0.0F, 0.5F}, {0.0F, 0.5F}, {10.0F, 0.0F}, {76.0F, 76.0F}), "icon/gold");
    Label(Box(gold, kGoldText, {0.0F, 0.5F}, {0.0F, 0.5F}, {96.0F, 0.0F}, {170.0F, 80.0F}), "0", 50,
          TextAlignment::MiddleLeft, ui::kGold);
    platform::Node& plus = Box(gold, "Plus", {1.0F, 0.5F}, {1.0F, 0.5F}, {-10.0F, 0.0F}, {56.0F, 56.0F});
    Picture(plus, "ui/circle", ui::kButtonGreen);
    Label(Fill(plus, "Text"), "+", 44);

    // The pivot is the box's centre, so it spans 358 to 778 of the panel's 1056 units: 528 + 40,
    // less and plus 210. That leaves 12 units after the gold button, which ends at 346.
    platform::Node& level =
        Box(stats, kStatsButton, {0.5F, 0.0F}, {0.5F, 0.0F}, {40.0F, 14.0F}, {420.0F, 96.0F});
    MakeButton(level, ui::kPanelDark, "ui/panel_small");
    platform::Node& badge = Box(level, kLevelBadge, {0.0F, 0.5F}, {0.0F, 0.5F}, {8.0F, 0.0F}, {80.0F, 80.0F});
    Picture(badge, "ui/circle", ui::kButton);
    Label(Fill(badge, kLevelText), "1", 44);
    // The bar's own line says the population and what the next level needs; the bare number over it would
    // only repeat it, so it is kept for the code that writes it but not shown.
    Label(Box(level, kPopulationText, {0.0F, 0.0F}, {0.0F, 0.0F}, {100.0F, 6.0F}, {300.0F, 40.0F}), "0", 30,
          TextAlignment::MiddleLeft, ui::kTextDim)
        .GetNode()
        .SetActive(false);
    platform::Node& slider =
        Box(level, kLevelSlider, {0.0F, 0.5F}, {0.0F, 0.5F}, {100.0F, 0.0F}, {304.0F, 56.0F});
    // The bar only displays progress; the player cannot drag it.
    slider.AddComponent<platform::Slider>().interactable = false;
    Label(Fill(slider, kLevelSliderText, 6.0F), "", 26);
    ui::NewMark(level, kStatsNewMark);

    platform::Node& settings =
        Box(stats, "SettingsButton", {1.0F, 0.0F}, {1.0F, 0.0F}, {-16.0F, 14.0F}, {96.0F, 96.0F});
    MakeButton(settings, ui::kPanelDark, "ui/panel_small");
    Picture(Box(settings, "Icon", {0.5F, 0.5F}, {0.5F, 0.5F}, {0.0F, 0.0F}, {64.0F, 64.0F}), "icon/settings");

    // Hung from the bottom edge, the row covers 124 to 224 of the panel's 236 units, clear of the
    // first row, which ends at 14 + 96 = 110.
    platform::Node& planets =
        Box(stats, kPlanetStats, {0.5F, 1.0F}, {0.5F, 1.0F}, {0.0F, -12.0F}, {1024.0F, 100.0F});
    for (int k = 0; k < kPlanets; ++k) {
        platform::Node& line = Box(planets, std::string(kPlanetStat) + std::to_string(k), {0.0F, 0.5F},
                                   {0.0F, 0.5F}, {204.8F * static_cast<float>(k), 0.0F}, {200.0F, 92.0F});
        Picture(line, "ui/panel_small", ui::kPanelDark);
        Picture(Box(line, kPlanetStatIcon, {0.0F, 0.5F}, {0.0F, 0.5F}, {8.0F, 0.0F}, {56.0F, 56.0F}),
                "icon/currency/" + std::to_string(k));
        Label(Box(line, kPlanetStatText, {0.0F, 0.5F}, {0.0F, 0.5F}, {68.0F, 0.0F}, {128.0F, 60.0F}), "0", 34,
              TextAlignment::MiddleLeft);
    }
}

void StatsPanel::Lookup(platform::Node* safe_area) {
    using ui::Get;
    using ui::Path;
    root = Get(safe_area, kRoot);
    GoldButton = ui::Find<platform::Button>(root, kGoldButton);
    GoldText = Get<platform::Text>(root, Path(kGoldButton, kGoldText));
    StatsButton = Get<platform::Button>(root, kStatsButton);
    LevelText = Get<platform::Text>(root, Path(kStatsButton, kLevelBadge, kLevelText));
    PopulationText = Get<platform::Text>(root, Path(kStatsButton, kPopulationText));
    LevelSlider = Get<platform::Slider>(root, Path(kStatsButton, kLevelSlider));
    // The full path matters here: the gold button's plus sign and the planet lines also have nodes
    // named "Text", so the bare name would be ambiguous.
    LevelSliderText = Get<platform::Text>(root, Path(kStatsButton, kLevelSlider, kLevelSliderText));
    StatsNewMark = Get(root, Path(kStatsButton, kStatsNewMark));
    for (int k = 0; k < kPlanets; ++k) {
        // Must form the same name as the loop in Build, since k ties each array slot to its
        // planet's line.
        const std::string line = Path(kPlanetStats, std::string(kPlanetStat) + std::to_string(k));
        planetScoreTexts[static_cast<size_t>(k)] = Get<platform::Text>(root, Path(line, kPlanetStatText));
        planetScoreImages[static_cast<size_t>(k)] = Get<platform::Image>(root, Path(line, kPlanetStatIcon));
    }
    // All five balances are laid out in the same colour, so the first stands for the rest. Lookup
    // has to run before anything recolours that text, or the changed colour is stored as the
    // normal one. If the text is missing, the field keeps its previous value.
    if (planetScoreTexts[0] != nullptr) {
        planet_money_stat_text_color = planetScoreTexts[0]->color;
    }
}

}  // namespace starhold
