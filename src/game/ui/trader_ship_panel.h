// The trader ship's panel over the planet view: the ship button (picture, goods row, seconds counter), the
// two info panels and the points ships fly between.
#pragma once

#include <string_view>
#include <vector>

#include "platform/scene.h"
#include "platform/widgets.h"

namespace starhold {

struct TraderShipPanel {
    // Node names, shared by the builder and the look-up (which finds them anywhere in the panel).
    static constexpr std::string_view kRoot = "TraderShip";
    static constexpr std::string_view kStartPoint = "EnemyStartPoint";  // + index, from 0 without gaps
    static constexpr std::string_view kTargetPoint = "EnemyTargetPoint";
    static constexpr std::string_view kButton = "EnemyButton";
    static constexpr std::string_view kShipImageRoot = "ShipImageRoot";
    static constexpr std::string_view kShipImage = "ShipImage";
    static constexpr std::string_view kStrikeText = "StrikeText";
    static constexpr std::string_view kGoods = "Goods";
    static constexpr std::string_view kInfoUpper = "EnemyInfoUpper";
    static constexpr std::string_view kInfoLower = "EnemyInfoLower";
    static constexpr std::string_view kInfoName = "Name";        // in each info panel
    static constexpr std::string_view kInfoPicture = "Picture";  // in each info panel

    // Where ships fly in from and the point near the planet they head for (their screen centres are used).
    std::vector<platform::Node*> EnemyStartPoints;
    platform::Node* EnemyTargetPoint = nullptr;
    platform::Button* EnemyButton = nullptr;  // the ship itself; tapping it knocks off hit points
    platform::Image* EnemyShipImage = nullptr;
    platform::Node* EnemyShipImageRoot = nullptr;
    platform::Node* EnemyInfo_Upper = nullptr;  // shown for ships from the upper half of the screen
    platform::Node* EnemyInfo_Lower = nullptr;
    platform::Text* EnemyName = nullptr;  // of the info panel in use
    platform::Image* EnemyImage = nullptr;
    std::vector<platform::Image*> EnemyGoods;   // goods icons; as many show as the ship has hit points
    platform::Text* EnemyStrikeText = nullptr;  // whole seconds until the current leg ends

    // Makes the panel under the safe-area panel.
    static void Build(platform::Node& safe_area);
    // Finds the widgets under the safe-area panel; false when it has no trader panel.
    bool Lookup(platform::Node* safe_area);
    // Points EnemyName and EnemyImage at the info panel shown.
    void UseInfoPanel(platform::Node* info);
    // Lines the info panel up with the ship's side toward the middle of the screen, so that it is on the
    // screen whenever the ship is: from the ship's left edge rightwards for a ship from the left.
    static void AlignInfoPanel(platform::Node* info, bool from_left);
};

}  // namespace starhold
