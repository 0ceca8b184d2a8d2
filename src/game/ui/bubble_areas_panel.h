// The bubble areas under the planet view's interface: one per main planet, one for rebels, one for protein.
#pragma once

#include <array>
#include <string_view>

#include "platform/scene.h"

namespace starhold {

class BubbleSpawner;

struct BubbleAreasPanel {
    static constexpr int kResourceAreas = 5;  // one per main planet
    // Node names, shared by the builder and the look-up.
    static constexpr std::string_view kRoot = "Bubbles";
    static constexpr std::string_view kResourceArea = "_bubbles_root0";  // + main planet id, in the root
    static constexpr std::string_view kEvil = "BubblesColonyEvil";       // beside the root
    static constexpr std::string_view kProtein = "BubblesProtein";

    platform::Node* BubblesRoot = nullptr;
    std::array<BubbleSpawner*, kResourceAreas> resourceBubbles{};
    BubbleSpawner* evilBubbles = nullptr;
    BubbleSpawner* proteinBubbles = nullptr;

    // Makes the areas under the safe-area panel.
    static void Build(platform::Node& safe_area);
    // Finds the areas under the safe-area panel, else anywhere in the scene; false without the root (then
    // logged), a missing area is logged.
    bool Lookup(platform::Node* safe_area);
};

}  // namespace starhold
