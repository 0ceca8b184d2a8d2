// World map registry lookups.
#include "game/map/worldmap.h"

#include "game/core/safeguards.h"

namespace starhold {

Worldmap* Worldmap::Instance = nullptr;

PlanetBase* Worldmap::GetBaseByID(int /*id*/) const {
    return nullptr;
}

}  // namespace starhold
