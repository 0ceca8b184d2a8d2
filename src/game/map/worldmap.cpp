// World map registry lookups.
#include "game/map/worldmap.h"

#include "game/core/safeguards.h"

namespace starhold {

Worldmap* Worldmap::Instance = nullptr;

void Worldmap::Awake() {
    Instance = this;
    map_view_ = GetNode().Find("MapView");
}

void Worldmap::Show() {
    if (map_view_ != nullptr) {
        map_view_->SetActive(true);
    }
}

PlanetBase* Worldmap::GetBaseByID(int /*id*/) const {
    return nullptr;
}

}  // namespace starhold
