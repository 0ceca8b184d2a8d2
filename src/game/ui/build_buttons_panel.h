// The ten building buttons above the bottom bar, their single "new" mark and the first-building hint.
#pragma once

#include <array>
#include <string_view>

#include "platform/scene.h"
#include "platform/widgets.h"

namespace starhold {

struct BuildButtonsPanel {
    static constexpr int kButtons = 10;             // one per building kind
    static constexpr float kHeight = 520.0F;        // canvas units
    static constexpr float kAboveBottomBar = 6.0F;  // canvas units between it and the bottom bar
    // Node names, shared by the builder and the look-up (whose paths show the nesting).
    static constexpr std::string_view kRoot = "BuildButtons";
    static constexpr std::string_view kButton = "Button";  // + building kind
    static constexpr std::string_view kImage = "Image";    // of a button, as the four below
    static constexpr std::string_view kTitle = "Title";
    static constexpr std::string_view kPrice = "Price";
    static constexpr std::string_view kProduction = "Production";
    static constexpr std::string_view kCurrency = "Currency";
    static constexpr std::string_view kBuildingNewMark = "BuildingNewMark";
    static constexpr std::string_view kFirstBuildingHint = "FirstBuildingHint";
    static constexpr std::string_view kFirstBuildingHintText = "Text";

    struct BuildingButtonUI {
        platform::Node* root = nullptr;
        platform::Button* button = nullptr;
        platform::Image* image = nullptr;
        platform::Text* title = nullptr;
        platform::Text* price = nullptr;       // "Price"
        platform::Text* production = nullptr;  // "Production"
        platform::Image* currency = nullptr;
    };

    platform::Node* BuildButtonsBar = nullptr;
    std::array<BuildingButtonUI, kButtons> buildingButtons{};
    platform::Node* BuildingNewMark = nullptr;    // the single "new" mark, moved to the button it marks
    platform::Node* FirstBuildingHint = nullptr;  // "Tap to build!" over button 0
    platform::Text* FirstBuildingHintText = nullptr;

    // What a button's price row shows: nothing (a kind not open yet), the price beside the currency icon, or
    // the "?" of a kind not yet known, alone in the middle of the row over the kind's dark outline.
    enum class PriceRow { Hidden, Price, Unknown };
    static void ShowPriceRow(const BuildingButtonUI& ui, PriceRow row);

    // Makes the buttons inside "PlanetUI".
    static void Build(platform::Node& planet_ui);
    // Finds the widgets under "PlanetUI"; a missing one is logged.
    void Lookup(platform::Node* planet_ui);
};

}  // namespace starhold
