// The planet header: the title line with the switch buttons, the balance, the production line with the boost
// marker, and the storage bar with the extender marker.
#pragma once

#include <string_view>

#include "platform/scene.h"
#include "platform/widgets.h"

namespace starhold {

struct PlanetHeaderPanel {
    static constexpr float kTop = 260.0F;  // canvas units below the safe area's top
    static constexpr float kHeight = 330.0F;
    // Node names, shared by the builder and the look-up (whose paths show the nesting).
    static constexpr std::string_view kRoot = "PlanetHeader";
    static constexpr std::string_view kPlanetLeftButton = "PlanetLeftButton";
    static constexpr std::string_view kPlanetRightButton = "PlanetRightButton";
    static constexpr std::string_view kPlanetNewMark = "PlanetNewMark";
    static constexpr std::string_view kPlanetText = "PlanetText";
    static constexpr std::string_view kScore = "Score";
    static constexpr std::string_view kScoreImage = "ScoreImage";
    static constexpr std::string_view kScoreText = "ScoreText";
    static constexpr std::string_view kProductionLine = "ProductionLine";
    static constexpr std::string_view kDPSText = "DPSText";
    static constexpr std::string_view kBoostIcon = "BoostIcon";
    static constexpr std::string_view kBoostTimer = "BoostTimer";
    static constexpr std::string_view kBoostAddButton = "BoostAddButton";
    static constexpr std::string_view kStorageBar = "StorageBar";
    static constexpr std::string_view kStorageSlider = "StorageSlider";
    static constexpr std::string_view kStorageTitle = "Title";
    static constexpr std::string_view kStoragePercent = "Percent";
    static constexpr std::string_view kStorageFull = "StorageFull";
    static constexpr std::string_view kExtenderMarker = "ExtenderMarker";
    static constexpr std::string_view kStorageAddButton = "StorageAddButton";

    platform::Node* root = nullptr;
    platform::Button* PlanetLeftButton = nullptr;
    platform::Button* PlanetRightButton = nullptr;
    platform::Node* PlanetNewMark = nullptr;
    platform::Text* PlanetText = nullptr;
    platform::Image* ScoreImage = nullptr;
    platform::Text* ScoreText = nullptr;
    platform::Node* ProductionLine = nullptr;
    platform::Text* DPSText = nullptr;
    platform::Node* BoostIcon = nullptr;
    platform::Image* BoostIconImage = nullptr;
    platform::Text* BoostTimerText = nullptr;
    platform::Button* BoostAddButton = nullptr;
    platform::Node* StorageBar = nullptr;
    platform::Slider* StorageSlider = nullptr;
    platform::Text* StorageTitleText = nullptr;
    platform::Text* StoragePercentText = nullptr;
    platform::Node* StorageFullLine = nullptr;
    platform::Node* ExtenderMarker = nullptr;
    platform::Node* StorageAddButton = nullptr;
    float storage_slider_width = -1.0F;  // canvas units of the storage slider without extender; -1: not read

    // Makes the header inside "PlanetUI".
    static void Build(platform::Node& planet_ui);
    // Finds the widgets under "PlanetUI"; a missing one is logged.
    void Lookup(platform::Node* planet_ui);
};

}  // namespace starhold
