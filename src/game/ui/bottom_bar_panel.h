// The bottom bar of the planet view: the map, expedition, terraforming and shop buttons.
#pragma once

#include <string_view>

#include "platform/scene.h"
#include "platform/widgets.h"

namespace starhold {

struct BottomBarPanel {
    static constexpr float kHeight = 150.0F;  // canvas units, the margin included
    // Node names, shared by the builder and the look-up.
    static constexpr std::string_view kRoot = "BottomPanel";
    static constexpr std::string_view kMapButton = "MapButton";
    static constexpr std::string_view kExpeditionButton = "ExpeditionButton";
    static constexpr std::string_view kTerraformButton = "TerraformButton";
    static constexpr std::string_view kShopButton = "ShopButton";

    platform::Node* BottomPanel = nullptr;
    platform::Button* MapButton = nullptr;
    platform::Button* ShopButton = nullptr;
    platform::Button* ExpeditionButton = nullptr;
    platform::Button* TerraformButton = nullptr;

    // Makes the bar inside "PlanetUI".
    static void Build(platform::Node& planet_ui);
    // Finds the widgets under "PlanetUI"; a missing one is logged.
    void Lookup(platform::Node* planet_ui);
};

}  // namespace starhold
