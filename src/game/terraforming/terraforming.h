// The terraforming controller's shared settings (the shop and its views come with terraforming).
#pragma once

#include <vector>

#include "platform/widgets.h"

namespace starhold {

class Terraforming {
  public:
    static constexpr bool PLANETS_RENAME_ALLOWED = true;
    // Default planet colour of each star system, index = main planet id (scene data).
    static std::vector<platform::Color> default_planet_color;
};

}  // namespace starhold
