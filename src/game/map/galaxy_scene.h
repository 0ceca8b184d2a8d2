// Builds the galaxy map's scene objects from the galaxy data file (assets "scene/galaxy.json").
#pragma once

#include <string>
#include <string_view>

#include "platform/scene.h"

namespace starhold {

inline constexpr const char* kGalaxyScenePath = "scene/galaxy.json";
inline constexpr int kMapLayer = 1;  // render layer of the galaxy map

// Fills `map_view` with the map's roots ("bg", "bg_stars", "Camera", "planets", "nebulas", "transports" with
// its template, "asteroids", "rockets", "RadiusQuad") and the bases described by `text`, linking main planets
// to the planet views "Planet00".."Planet04" under `build_view`. False with `error` set when the text is
// malformed (nothing is added then) or a planet view is missing.
bool BuildGalaxy(std::string_view text, platform::Node& map_view, platform::Node* build_view,
                 std::string& error);

}  // namespace starhold
