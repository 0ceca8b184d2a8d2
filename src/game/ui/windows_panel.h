// The two windows that open over everything: the info window (a message with OK, or a Yes/No decision) and
// the event window (a picture, a title and a text).
#pragma once

#include <string_view>

#include "platform/scene.h"
#include "platform/widgets.h"

namespace starhold {

struct WindowsPanel {
    // Node names, shared by the builder and the look-up (whose paths show the nesting).
    static constexpr std::string_view kInfoWindow = "InfoWindow";
    static constexpr std::string_view kEventWindow = "EventWindow";
    static constexpr std::string_view kPanel = "Panel";  // in each window, holding the rest
    static constexpr std::string_view kTitle = "Title";
    static constexpr std::string_view kText = "Text";
    static constexpr std::string_view kOkButton = "OkButton";
    static constexpr std::string_view kYesButton = "YesButton";
    static constexpr std::string_view kNoButton = "NoButton";
    static constexpr std::string_view kImage = "Image";
    static constexpr std::string_view kButton = "Button";

    platform::Node* InfoWindow = nullptr;
    platform::Text* InfoWindowTitle = nullptr;
    platform::Text* InfoWindowText = nullptr;
    platform::Button* InfoWindowOk = nullptr;
    platform::Button* InfoWindowYes = nullptr;
    platform::Button* InfoWindowNo = nullptr;
    platform::Node* EventWindow = nullptr;
    platform::Image* EventWindowImage = nullptr;
    platform::Text* EventWindowTitle = nullptr;
    platform::Text* EventWindowText = nullptr;
    platform::Button* EventWindowButton = nullptr;

    // Makes both windows, hidden, under the safe-area panel: the event window, then the info window over it.
    static void Build(platform::Node& safe_area);
    // Finds the widgets under the safe-area panel; a missing one is logged.
    void Lookup(platform::Node* safe_area);
};

}  // namespace starhold
