// The rank update (reach, capacity, training time, unit kind, colony bonuses), nearest bases and ship counts.
#include <glm/geometric.hpp>

#include "platform/log.h"
#include "platform/services.h"

#include "game/core/base.h"
#include "game/economy/planet.h"
#include "game/map/planet_base.h"
#include "game/map/rounding.h"
#include "game/map/worldmap.h"
#include "game/military/transport.h"

#include "game/core/safeguards.h"

namespace starhold {

namespace {

// Derives each base's strength from who owns what, and counts ships and wars. UpdateAllRanks works
// in passes: it resets the main planets' reach and bonuses, lets the player's colonies add to
// them, then ranks every base in the joined list. Unit levels and ids go through the setters into
// the save record, while capacity, reach and training time are plain fields to be derived again
// when owners or upgrades change. GetNearestPlanetFrom and CountShipsNumber read the same owners,
// and the latter also marks civilizations without a colony as destroyed.
constexpr int64_t kPlayerTrainingSeconds = 5;
constexpr int64_t kNebulaTrainingSeconds = 30;
constexpr int64_t kEnemyTrainingSeconds = 15;

void RankMainPlanet(PlanetBase& base) {
    const Planet& planet = *base.realPlanet;
    const int level = planet.units_upgrade();
    // The level has to lie strictly above the planet's minimum: with units_minUpgrade at 2, level
    // 3 takes row 3 of the table, while level 2 falls through to no capacity and level 0.
    if (level > planet.units_minUpgrade && level < kUnitUpgradeLevels) {
        const UnitUpgrade& row = Base::unit_upgrades[static_cast<size_t>(level)];
        base.unitsMax = row.units;
        base.SetUnitLevel(level);
        if (base.IsPlayerOwned()) {
            base.SetUnitId(row.unit_id);
        }
        return;
    }
    base.unitsMax = 0;
    base.SetUnitLevel(0);
    const int first = planet.units_minUpgrade + 1;
    // A player's planet that has no units yet still shows the kind its first usable row would
    // give. Other owners keep the id they have.
    if (base.IsPlayerOwned() && first >= 0 && first < kUnitUpgradeLevels) {
        base.SetUnitId(Base::unit_upgrades[static_cast<size_t>(first)].unit_id);
    }
}

void RankOtherBase(PlanetBase& base) {
    const float bonus = base.DefencesUnitsBonus();
    // A bonus below 1 gives no capacity at all; from 1 on it scales the default, so 1.5 on a
    // default of 10 gives 15.
    const int capacity =
        bonus < 1.0F ? 0
                     : static_cast<int>(RoundHalfEven(static_cast<double>(bonus) * base.unitsMax_default));
    if (base.IsPlayerOwned()) {
        if (base.mainPlanet != nullptr) {
            // Takes over the main planet's values, which must already be ranked in this pass. The
            // order of allObjectsUnsorted provides that: main planets lead, then colonies, then
            // nebulas.
            base.SetUnitLevel(base.mainPlanet->unit_level());
            base.SetUnitId(base.mainPlanet->unit_id());
        }
        const std::vector<int>& built = base.buildings_number();
        // A player's base holds units only with at least one building of index 1; a list too short
        // to have that index counts as none.
        base.unitsMax = built.size() > 1 && built[1] > 0 ? capacity : 0;
        return;
    }
    // For other owners the owner number serves as both unit id and level, so owner 3 gets unit 3
    // at level 3. Their default capacity is a floor, so a bonus below 1 leaves it whole instead of
    // giving 0.
    base.SetUnitId(base.owner());
    base.SetUnitLevel(base.owner());
    base.unitsMax = std::max(capacity, base.unitsMax_default);
}

}  // namespace

void Worldmap::UpdateAllRanks() {
    platform::LogInfo("world: Update All Ranks....");
    // Resetting to the starting values first keeps repeated calls from piling up the colony
    // additions below.
    for (int k = 0; k < Base::kMainPlanetsCount && static_cast<size_t>(k) < objects.size(); ++k) {
        PlanetBase& main = *objects[static_cast<size_t>(k)];
        main.flyRange = static_cast<float>(Base::initialFlyRange);
        if (main.realPlanet != nullptr) {
            main.realPlanet->coloniesDPSBonus = 0.0F;
            main.realPlanet->coloniesStorageBonus = 0.0F;
        }
    }
    // Each player colony with a main planet adds 1 to its reach, so three colonies add 3. Nebulas
    // are not in this list and add nothing.
    for (PlanetBase* base : objects) {
        if (base->IsMainPlanet() || !base->IsPlayerOwned() || base->mainPlanet == nullptr) {
            continue;
        }
        base->mainPlanet->flyRange += 1.0F;
        if (Planet* view = base->mainPlanet->realPlanet) {
            view->coloniesDPSBonus += Base::ColonyDPSBonus;
            view->coloniesStorageBonus += Base::ColonyStorageBonus;
        }
    }
    // Starts only after every colony has added its share, because the final reach is copied from
    // the main planet here.
    for (PlanetBase* base : allObjectsUnsorted) {
        if (base->mainPlanet != nullptr) {
            base->flyRange = base->mainPlanet->flyRange;
        }
        if (base->IsPlayerOwned()) {
            base->trainingDuration = kPlayerTrainingSeconds;
        } else {
            base->trainingDuration = base->IsNebula() ? kNebulaTrainingSeconds : kEnemyTrainingSeconds;
        }
        if (base->IsMainPlanet()) {
            RankMainPlanet(*base);
        } else {
            RankOtherBase(*base);
        }
        base->UpdateVisibility();
        base->UpdateLocalPopulation();
        base->UpdateRebelsMarker();
    }
    if (Base::script != nullptr) {
        Base::script->UpdateLevel();
    }
    platform::LogInfo("world:   Update All Ranks end.");
}

PlanetBase* Worldmap::GetNearestPlanetFrom(const PlanetBase* from, int targetOwner, bool use_mains) {
    if (from == nullptr) {
        return nullptr;
    }
    PlanetBase* nearest = nullptr;
    float best = 0.0F;
    const glm::vec3 origin = from->Position();
    for (PlanetBase* base : objects) {
        // The owner must match exactly, unlike IsPlayerOwned, which accepts any negative value.
        // Nebulas are never candidates.
        if (base == from || base->owner() != targetOwner || (base->IsMainPlanet() && !use_mains)) {
            continue;
        }
        const float distance = glm::distance(base->Position(), origin);
        // Strictly nearer only: the registry is in id order, so ties keep the lower id.
        if (nearest == nullptr || distance < best) {
            nearest = base;
            best = distance;
        }
    }
    return nearest;
}

void Worldmap::CountShipsNumber() {
    for (Civilization& civ : Base::civilizations) {
        bool owns_colony = false;
        for (const PlanetBase* base : objects) {
            if (!base->IsMainPlanet() && base->owner() == civ.id) {
                owns_colony = true;
                break;
            }
        }
        // Main planets and nebulas do not count: a civilization left with only those is marked
        // destroyed.
        if (!owns_colony) {
            civ.SetDestroyed();
        }
    }
    enemy_ships_max = 0;
    for (const Civilization& civ : Base::civilizations) {
        // Stops at max_wars, the number of transport slots set aside for enemies, however many
        // civilizations are at war.
        if (enemy_ships_max >= max_wars) {
            break;
        }
        if (civ.AtWar()) {
            ++enemy_ships_max;
        }
    }
    player_ships = 0;
    player_cruisers = 0;
    enemy_ships = 0;
    for (const Transport* transport : transports) {
        if (transport == nullptr || !transport->IsReady()) {
            continue;
        }
        // The owner is tested before the type, so an enemy cruiser counts as an enemy ship. Empty
        // slots and transports that are not ready were skipped above.
        if (transport->owner() >= 0) {
            ++enemy_ships;
        } else if (transport->type == ObjectType::Cruiser) {
            ++player_cruisers;
        } else {
            ++player_ships;
        }
    }
}

}  // namespace starhold
