// The stats panel along the top: gold, level and population, settings, and the main planets' balances.
#pragma once

#include <array>
#include <string_view>

#include "platform/scene.h"
#include "platform/widgets.h"

namespace starhold {

struct StatsPanel {
    static constexpr int kPlanets = 5;  // one balance line per main planet
    // Node names, shared by the builder and the look-up (whose paths show the nesting).
    static constexpr std::string_view kRoot = "StatsPanel";
    static constexpr std::string_view kGoldButton = "GoldButton";
    static constexpr std::string_view kGoldText = "GoldText";
    static constexpr std::string_view kStatsButton = "StatsButton";
    static constexpr std::string_view kLevelBadge = "LevelBadge";
    static constexpr std::string_view kLevelText = "LevelText";
    static constexpr std::string_view kPopulationText = "PopulationText";
    static constexpr std::string_view kLevelSlider = "LevelSlider";
    static constexpr std::string_view kLevelSliderText = "Text";
    static constexpr std::string_view kStatsNewMark = "NewMark";
    static constexpr std::string_view kPlanetStats = "PlanetStats";
    static constexpr std::string_view kPlanetStat = "PlanetStat";  // + main planet id
    static constexpr std::string_view kPlanetStatText = "Text";
    static constexpr std::string_view kPlanetStatIcon = "Icon";

    platform::Node* root = nullptr;
    platform::Button* GoldButton = nullptr;
    platform::Text* GoldText = nullptr;
    platform::Button* StatsButton = nullptr;
    platform::Text* LevelText = nullptr;
    platform::Text* PopulationText = nullptr;
    platform::Slider* LevelSlider = nullptr;
    platform::Text* LevelSliderText = nullptr;
    platform::Node* StatsNewMark = nullptr;
    std::array<platform::Text*, kPlanets> planetScoreTexts{};
    std::array<platform::Image*, kPlanets> planetScoreImages{};
    platform::Color planet_money_stat_text_color{1.0F};  // the balances' colour as laid out

    static void Build(platform::Node& safe_area);
    // Finds the widgets under the safe-area panel; a missing one is logged.
    void Lookup(platform::Node* safe_area);
};

}  // namespace starhold
