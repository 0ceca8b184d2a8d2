// Which route lines a base draws: its link to its main planet, paths in range, routes a source can take.
#include <glm/geometric.hpp>

#include "game/economy/planet.h"
#include "game/map/planet_base.h"
#include "game/map/worldmap.h"

#include "game/core/safeguards.h"

namespace starhold {

namespace {

// Chooses which line each base shows on the map, with its material, width and animation.
// ShowRelationToMain gives the resting state, a link from a player's colony to its main planet.
// ShowRoutesInRange and ShowRoutesAvailable walk the map objects and put paths or routes in its
// place, and a call with false brings the resting lines back. Both switch the nebula lines off
// after the loop, so that nothing drawn there stays.
constexpr float kThinLine = 0.2F;
constexpr float kWideLine = 0.4F;
constexpr float kRouteHeight = 4.0F;

// Nebulas never take units, so no route to one is drawn.
void NebulaLinesOff() {
    for (PlanetBase* nebula : Worldmap::nebulas) {
        nebula->SetLineOff();
    }
}

}  // namespace

const platform::Material* PlanetBase::RouteLineMat(int other_owner) const {
    return other_owner == owner() ? &Worldmap::materials.lineRouteActive_mt
                                  : &Worldmap::materials.lineRouteActiveEnemy_mt;
}

void PlanetBase::ShowPathTo(const PlanetBase* target) {
    if (target == nullptr) {
        SetLineOff();
        return;
    }
    const MapLineMaterials& mats = Worldmap::materials;
    const platform::Material* mat = &mats.lineRouteLocked_mt;
    if (IsMainPlanet()) {
        mat = &mats.lineMainLocked_mt;
    } else if (MainIsPlayers() && target->IsPlayerOwned()) {
        mat = owner() == target->owner() ? &mats.lineRouteMy_mt : &mats.lineRouteEnemy_mt;
    }
    // Width shows whether the path leaves the star system: thin inside it, wide between systems.
    const float width = SameSystem(*target) ? kThinLine : kWideLine;
    SetLineWidth(width, width);
    SetLine(mat, Position(), target->Position(), 0.0F);
    SetLineAnim(false);
}

void PlanetBase::ShowRelationToMain() {
    // MainIsPlayers also proves that mainPlanet is set, so the code below can use it without a
    // check.
    if (IsMainPlanet() || !IsPlayerOwned() || !MainIsPlayers()) {
        SetLineOff();
        return;
    }
    const bool summoning = mainPlanet->realPlanet != nullptr && mainPlanet->realPlanet->isSummoning();
    if (summoning) {
        SetLineWidth(kWideLine, kWideLine);
        SetLine(&Worldmap::materials.lineRouteSummoning_mt, Position(), mainPlanet->Position(), 0.0F);
        SetLineAnim(true);
    } else {
        SetLineWidth(kThinLine, kThinLine);
        SetLine(&Worldmap::materials.lineMainLocked_mt, Position(), mainPlanet->Position(), 0.0F);
        SetLineAnim(false);
    }
}

void PlanetBase::ShowRoutesInRange(bool show) {
    for (PlanetBase* item : Worldmap::objects) {
        if (item == nullptr) {
            continue;
        }
        if (!show || item == this) {
            item->ShowRelationToMain();
            continue;
        }
        if (!IsMainPlanet() && !item->SameSystem(*this)) {
            continue;
        }
        // Two main planets count as 0 apart, so distance does not keep them out of range; other
        // pairs are measured.
        const float distance =
            IsMainPlanet() && item->IsMainPlanet() ? 0.0F : glm::distance(item->Position(), Position());
        if (distance <= flyRange) {
            item->ShowPathTo(this);
        } else {
            item->ShowRelationToMain();
        }
    }
    NebulaLinesOff();
}

void PlanetBase::ShowRoutesAvailable(bool show) {
    for (PlanetBase* item : Worldmap::objects) {
        if (item == nullptr) {
            continue;
        }
        if (!show || item == this) {
            item->ShowRelationToMain();
            continue;
        }
        // A main planet reaches the main planets of other systems at any distance. Other pairs
        // must lie within flyRange, and a distance equal to it still counts.
        const bool forced = IsMainPlanet() && item->IsMainPlanet() && !item->SameSystem(*this);
        if (!forced && glm::distance(item->Position(), Position()) > flyRange) {
            item->ShowRelationToMain();
            continue;
        }
        if (!IsMainPlanet() && !item->SameSystem(*this)) {
            continue;
        }
        if (item->SameSystem(*this) || item->MainIsPlayers()) {
            item->SetLineWidth(kWideLine, kWideLine);
            // The route starts at this base but is drawn with the target's own line, so several
            // targets can show a route from the same source at once.
            item->SetLine(RouteLineMat(item->owner()), Position(), item->Position(), kRouteHeight);
            item->SetLineAnim(true, 1.0F);
        }
    }
    NebulaLinesOff();
}

}  // namespace starhold
