// The main scene's interface in drawing order. Each panel has its own builder beside its widget struct
// (src/game/ui/*_panel.h); the controller finds and binds the widgets when it prepares the interface.
#pragma once

#include <string_view>

#include "platform/scene.h"

namespace starhold {

// "PlanetUI" under the safe-area panel: the planet view's centre, header, building buttons and bottom bar.
inline constexpr std::string_view kPlanetUIName = "PlanetUI";

// Everything under the canvas of scene 1, the interface of the safe-area panel and the effects layer.
void BuildMainInterface(platform::Node& canvas, platform::Node& safe_area);

// "SpaceLog" with its "Grid" and entry template, and the narrator caption.
void BuildSpaceLog(platform::Node& safe_area);

}  // namespace starhold
