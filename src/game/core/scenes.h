// The contents of the two scenes, built in code.
#pragma once

#include <string>

#include "platform/scene.h"

namespace starhold {

// Scene 0: the loading canvas, the start-up gate and the persistent version object.
void BuildStartupScene(platform::Node& root, const std::string& version);
// Scene 1: the main canvas with its loading screen and panels, the controllers and the cameras.
void BuildMainScene(platform::Node& root);

}  // namespace starhold
