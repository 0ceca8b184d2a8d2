// Storage of the terraforming controller's shared settings.
#include "game/terraforming/terraforming.h"

#include "game/core/safeguards.h"

namespace starhold {

std::vector<platform::Color> Terraforming::default_planet_color;

}  // namespace starhold
