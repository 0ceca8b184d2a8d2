// The galaxy map's interface ("WorldmapUI"): its bottom panel telling what the selected base is, with the
// button back to the planets, the manage button and the buy button of a main planet not yet bought.
#pragma once

#include <string_view>

#include "platform/scene.h"
#include "platform/widgets.h"

namespace starhold {

struct MapPanel {
    // Node names, shared by the builder and the look-up (whose paths show the nesting).
    static constexpr std::string_view kRoot = "WorldmapUI";
    static constexpr std::string_view kBottom = "Bottom";
    static constexpr std::string_view kToPlanetsButton = "ToPlanetsButton";
    static constexpr std::string_view kSelectedRoot = "SelectedRoot";
    static constexpr std::string_view kTitle = "Title";
    static constexpr std::string_view kManageButton = "ManageButton";
    static constexpr std::string_view kPlanetImage = "PlanetImage";
    static constexpr std::string_view kPlanetName = "PlanetName";
    static constexpr std::string_view kPlanetBuyButton2 = "PlanetBuyButton2";
    static inline const platform::Color kBottomIdle{0.0F, 0.0F, 0.0F, 0.75F};  // with no base selected

    platform::Node* WorldmapUI = nullptr;
    platform::Node* MapPanel_Bottom = nullptr;
    platform::Node* MapPanel_SelectedRoot = nullptr;
    platform::Text* MapPanel_Title = nullptr;
    platform::Button* MapPanel_ManageButton = nullptr;
    platform::Image* MapPanel_PlanetImage = nullptr;
    platform::Text* MapPanel_PlanetName = nullptr;
    platform::Button* MapPanel_ToPlanetsButton = nullptr;
    platform::Node* PlanetBuyButton2 = nullptr;  // the same children as the planet view's buy button

    // Makes the interface, hidden, under the safe-area panel.
    static void Build(platform::Node& safe_area);
    // Finds the widgets under the safe-area panel; false when it has no map interface.
    bool Lookup(platform::Node* safe_area);
};

}  // namespace starhold
