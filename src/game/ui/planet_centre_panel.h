// The middle of the planet view, over the planet: the lock lines, the buy button and the tap hint.
#pragma once

#include <string_view>

#include "platform/scene.h"
#include "platform/widgets.h"

namespace starhold {

struct PlanetCentrePanel {
    // Node names (directly in "PlanetUI"), shared by the builder and the look-up.
    static constexpr std::string_view kPlanetLockText = "PlanetLockText";
    static constexpr std::string_view kPlanetLockDescText = "PlanetLockDescText";
    static constexpr std::string_view kPlanetBuyButton = "PlanetBuyButton";
    static constexpr std::string_view kTapHint = "TapHint";

    platform::Text* PlanetLockText = nullptr;
    platform::Text* PlanetLockDescText = nullptr;
    platform::Node* PlanetBuyButton = nullptr;  // ui::kBuyCaption, kBuyIcon and kBuyPrice in it
    platform::Node* TapHint = nullptr;          // "tapToGetRes"
    platform::Text* TapHintText = nullptr;

    // Makes the widgets inside "PlanetUI".
    static void Build(platform::Node& planet_ui);
    // Finds the widgets under "PlanetUI"; a missing one is logged.
    void Lookup(platform::Node* planet_ui);
};

}  // namespace starhold
