// What a refused purchase tells the player: how much of which resource is missing.
#pragma once

#include <cstdint>
#include <string>

namespace starhold {

// "You need 34 more crystals.": `missing` of the resource of main planet `currency_planet_id`.
std::string ShortageText(int64_t missing, int currency_planet_id);

}  // namespace starhold
