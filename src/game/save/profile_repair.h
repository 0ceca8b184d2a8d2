// The records a new game starts with and the repairs that fit a stored profile to the current map.
#pragma once

#include "game/save/game_save_data.h"
#include "game/time/date_time.h"

namespace starhold {

class PlanetBase;

// The starting record of map object `base` at registry index `id`.
GameSaveData::PlanetData InitialPlanetRecord(const PlanetBase& base, int id, DateTime now);
// The starting record of a nebula (its id is the nebula's registry id, from 1000).
GameSaveData::PlanetData InitialNebulaRecord(const PlanetBase& nebula, DateTime now);
// A main planet's starting economy record: its timers start now, no expedition runs.
GameSaveData::MotherData InitialMotherRecord(int id, DateTime now);

// Number of terraforming element kinds (the controller's table once it is built).
int ElementKinds();
// Number of building slots the record of map object `index` holds: 10 on a main planet, one per defence
// kind elsewhere.
int BuildingSlots(int index);

// Fills missing or short planets, nebulas, mothers and civilizations arrays without losing an entry they
// hold; each completed array logs a warning. True when anything changed.
bool CompleteProfile(GameSaveData::AllData& data, DateTime now);
// Fits the slot, element and building arrays to the map's lengths and makes negative storage positive;
// each repair logs its warning. True when anything changed.
bool RepairArrays(GameSaveData::AllData& data);

}  // namespace starhold
