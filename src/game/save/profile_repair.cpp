// Starting records of a new game, the array length repairs and the completion of incomplete profiles.
#include "game/save/profile_repair.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "platform/services.h"

#include "game/core/base.h"
#include "game/map/planet_base.h"
#include "game/map/worldmap.h"

#include "game/core/safeguards.h"

namespace starhold {

using GameSaveData::AllData;
using GameSaveData::Civ;
using GameSaveData::MotherData;
using GameSaveData::PlanetData;

namespace {

template <class T>
void FitLength(std::optional<std::vector<T>>& array, int max) {
    const size_t length = max > 0 ? static_cast<size_t>(max) : 0;
    if (!array) {
        array.emplace(length);
        return;
    }
    // resize keeps the front, value-initialises new entries (0, or an empty slot) and cuts a longer array.
    array->resize(length);
}

template <class T>
bool HasLength(const std::optional<std::vector<T>>& array, int length) {
    return array && array->size() == static_cast<size_t>(length);
}

// Puts every entry whose id names a slot of 0..count-1 (after `id_offset`) at that slot, first those
// already in place, then the misplaced ones; gaps get make(index). Entries past `count` that were not moved
// stay behind the slots, so nothing the profile holds for a larger map is lost. True when anything changed.
template <class T, class Make>
bool CompleteById(std::optional<std::vector<T>>& list, int count, int id_offset, const Make& make,
                  const char* what) {
    if (count <= 0) {
        return false;
    }
    const auto slots = static_cast<size_t>(count);
    const auto in_place = [&](size_t index) {
        return index < list->size() && (*list)[index].id == id_offset + static_cast<int>(index);
    };
    if (list && list->size() >= slots) {
        bool all_in_place = true;
        for (size_t i = 0; i < slots && all_in_place; ++i) {
            all_in_place = in_place(i);
        }
        if (all_in_place) {
            return false;
        }
    }
    std::vector<T> old = list ? std::move(*list) : std::vector<T>();
    std::vector<std::optional<T>> placed(slots);
    std::vector<bool> used(old.size(), false);
    for (size_t i = 0; i < old.size() && i < slots; ++i) {
        if (old[i].id == id_offset + static_cast<int>(i)) {
            placed[i] = std::move(old[i]);
            used[i] = true;
        }
    }
    for (size_t i = 0; i < old.size(); ++i) {
        const int64_t slot = static_cast<int64_t>(old[i].id) - id_offset;
        if (!used[i] && slot >= 0 && slot < count && !placed[static_cast<size_t>(slot)]) {
            placed[static_cast<size_t>(slot)] = std::move(old[i]);
            used[i] = true;
        }
    }
    std::vector<T> result;
    result.reserve(std::max(slots, old.size()));
    int kept = 0;
    for (size_t i = 0; i < slots; ++i) {
        if (placed[i]) {
            ++kept;
            result.push_back(std::move(*placed[i]));
        } else {
            result.push_back(make(static_cast<int>(i)));
        }
    }
    for (size_t i = slots; i < old.size(); ++i) {
        if (!used[i]) {
            result.push_back(std::move(old[i]));
            used[i] = true;
        }
    }
    // What is left had no slot of its own (a duplicate id, an id outside the map, or an empty entry).
    const auto dropped = std::count(used.begin(), used.end(), false);
    platform::LogWarning(std::string("Fixing ") + what + " array... kept " + std::to_string(kept) +
                         ", created " + std::to_string(count - kept) + ", dropped " +
                         std::to_string(dropped));
    list = std::move(result);
    return true;
}

}  // namespace

PlanetData InitialPlanetRecord(const PlanetBase& base, int id, DateTime now) {
    PlanetData record(id);
    record.owner = base.ownerDefault;
    record.units = base.unitsMax;
    record.unit_level = base.unitLevel_default;
    record.unit_id = base.unitId_default;
    record.rebels = 0;
    record.update.SetTime(now);
    record.terras.assign(PlanetData::kTerraLayers, -1);
    if (id >= Base::kMainPlanetsCount && base.ownerDefault >= 0) {
        record.units = base.unitsMax_default;
    }
    // Made at its final length, so the first start does not repair what it has just created.
    record.buildings.assign(static_cast<size_t>(BuildingSlots(id)), 0);
    return record;
}

PlanetData InitialNebulaRecord(const PlanetBase& nebula, DateTime now) {
    PlanetData record(nebula.id);
    record.owner = nebula.ownerDefault;
    record.units = nebula.ownerDefault >= 0 ? nebula.unitsMax_default : nebula.unitsMax;
    record.unit_level = nebula.unitLevel_default;
    record.unit_id = nebula.unitId_default;
    record.rebels = 0;
    record.update.SetTime(now);
    return record;
}

MotherData InitialMotherRecord(int id, DateTime now) {
    MotherData mother(id);
    mother.s_update.SetTime(now);
    mother.up_start.SetTime(now);
    mother.sum_start.SetTime(now);
    return mother;
}

// The element table is built on the controller's first frame; before that the game's four kinds count.
int ElementKinds() {
    return Base::terraElements.empty() ? kTerraElementKinds : static_cast<int>(Base::terraElements.size());
}

int BuildingSlots(int index) {
    return index < Base::kMainPlanetsCount ? PlanetData::kMainBuildingKinds
                                           : static_cast<int>(Base::defences.size());
}

bool CompleteProfile(AllData& data, DateTime now) {
    bool changed = false;
    const auto& objects = Worldmap::objects;
    const auto& nebulas = Worldmap::nebulas;
    changed |= CompleteById(
        data.planets, static_cast<int>(objects.size()), 0,
        [&](int i) { return InitialPlanetRecord(*objects[static_cast<size_t>(i)], i, now); }, "planets");
    changed |= CompleteById(
        data.nebulas, static_cast<int>(nebulas.size()), Worldmap::nebulas_id_offset,
        [&](int i) {
            PlanetData record = InitialNebulaRecord(*nebulas[static_cast<size_t>(i)], now);
            record.id = Worldmap::nebulas_id_offset + i;
            return record;
        },
        "nebulas");
    changed |= CompleteById(
        data.mothers, Base::kMainPlanetsCount, 0, [&](int i) { return InitialMotherRecord(i, now); },
        "mothers");
    changed |= CompleteById(
        data.civilizations, Civilization::kCount, 0, [](int i) { return Civ(i, 0); }, "civilizations");
    return changed;
}

void Base::FixArray(std::optional<std::vector<int>>& array, int max) {
    FitLength(array, max);
}

void Base::FixArray(std::optional<std::vector<GameSaveData::AsteroidData>>& array, int max) {
    FitLength(array, max);
}

void Base::FixArray(std::optional<std::vector<GameSaveData::TransportData>>& array, int max) {
    FitLength(array, max);
}

bool RepairArrays(AllData& data) {
    bool changed = false;
    if (!HasLength(data.asteroids, Worldmap::MaxAsteroids)) {
        platform::LogWarning("Fixing asteroids array...");
        Base::FixArray(data.asteroids, Worldmap::MaxAsteroids);
        changed = true;
    }
    if (!HasLength(data.transports, Worldmap::TotalShipsNum())) {
        platform::LogWarning("Fixing ships array...");
        Base::FixArray(data.transports, Worldmap::TotalShipsNum());
        changed = true;
    }
    if (!HasLength(data.elements, ElementKinds())) {
        platform::LogWarning("Fixing elemets array...");
        Base::FixArray(data.elements, ElementKinds());
        changed = true;
    }
    if (data.planets) {
        const size_t count = std::min(Worldmap::objects.size(), data.planets->size());
        for (size_t k = 0; k < count; ++k) {
            const int slots = BuildingSlots(static_cast<int>(k));
            std::vector<int>& buildings = (*data.planets)[k].buildings;
            if (buildings.size() == static_cast<size_t>(slots)) {
                continue;
            }
            platform::LogWarning(static_cast<int>(k) < Base::kMainPlanetsCount ? "Fixing main bld array..."
                                                                               : "Fixing def bld array...");
            std::optional<std::vector<int>> fitted(std::move(buildings));
            Base::FixArray(fitted, slots);
            buildings = std::move(*fitted);
            changed = true;
        }
    }
    if (data.mothers) {
        for (MotherData& mother : *data.mothers) {
            if (mother.storage < 0) {
                platform::LogWarning("Fixing negative storage...");
                // The most negative value has no positive twin; the largest storage stands in for it.
                mother.storage = mother.storage == std::numeric_limits<int64_t>::min()
                                     ? std::numeric_limits<int64_t>::max()
                                     : -mother.storage;
                changed = true;
            }
        }
    }
    return changed;
}

}  // namespace starhold
