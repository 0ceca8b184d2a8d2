// The planet view's world: the build camera, the star light, the background and the five main planets.
#pragma once

#include "platform/scene.h"

namespace starhold {

inline constexpr int kBackgroundLayer = 3;       // drawn by the background camera only
inline constexpr float kPlanetSpacing = 200.0F;  // world units between the main planets' views
// The planets sit above the build camera's height so the planet shows between the header and the buttons.
inline constexpr float kPlanetHeight = 1.8F;
inline constexpr float kPlanetModelUnitScale = 10.0F;  // the sphere mesh has radius 0.5: radius 5 at size 1

// Fills "BuildView" (the camera and "Planet00".."Planet04" with their models) and adds "BackgroundCamera"
// with its picture next to it under `root`.
void BuildPlanetViews(platform::Node& root, platform::Node& build_view);

}  // namespace starhold
