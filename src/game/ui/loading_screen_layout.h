// The loading screen both scenes put in front while the game starts: title, picture, progress and status.
#pragma once

#include <string>

#include "platform/scene.h"

namespace starhold {

// A full-screen panel named `name` under `canvas`: the star field, the game's title, the ringed planet, the
// progress bar "Progress" (a LoadingProgress) and the status line "TextLoading".
platform::Node& BuildLoadingScreen(platform::Node& canvas, const std::string& name);

}  // namespace starhold
