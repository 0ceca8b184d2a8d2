// World map registry lookups.
#include "game/map/worldmap.h"

#include "game/core/safeguards.h"

namespace starhold {

Worldmap* Worldmap::Instance = nullptr;

void Worldmap::Awake() {
    Instance = this;
    map_view_ = GetNode().Find("MapView");
}

PlanetBase* Worldmap::GetBaseByID(int /*id*/) const {
    return nullptr;
}

}  // namespace starhold
