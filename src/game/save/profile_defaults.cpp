// Loading the profile at start: a stored one is completed and repaired, one that does not read is moved
// aside, an old-format installation is converted, a first launch gets the starting profile; anything changed
// is saved and the game restarts.
#include <memory>
#include <string>

#include "platform/preferences.h"
#include "platform/services.h"

#include "game/core/base.h"
#include "game/map/planet_base.h"
#include "game/map/worldmap.h"
#include "game/save/player.h"
#include "game/save/profile_backup.h"
#include "game/save/profile_conversion.h"
#include "game/save/profile_repair.h"
#include "game/time/time_client.h"

#include "game/core/safeguards.h"

namespace starhold {

void Base::LoadDefaultProfile() {
    Player::LoadCurrentData();
    platform::PreferenceStore& prefs = *platform::Current().prefs;
    // One trusted instant for every record created, converted or completed here.
    const DateTime now = TimeClient::GetCurrentTime();
    bool changed = false;
    if (Player::current_data == nullptr) {
        if (const std::string stored = Player::GetDataString(); !stored.empty()) {
            // The player's game is moved aside, never written over; a new one starts as if none were stored.
            const std::string kept =
                ProfileBackup::Keep(prefs, Player::Id(), stored, TimeClient::GetCurrentTime());
            platform::LogError("Base: the stored profile could not be read; it is kept under '" + kept +
                               "' and a new game starts");
        }
        if (HasUnconvertedOldFormat(prefs)) {
            ConvertOldFormat(*this, prefs, now);
        } else {
            platform::LogInfo("Base:  First launch! Creating initial data...");
            std::unique_ptr<GameSaveData::AllData> data = InitialObjectsData(now);
            data->valid = 1;
            Player::SetGameData(std::move(data));
            prefs.SetInt("curPlanetId", 0);
        }
        changed = true;
    }
    GameSaveData::AllData& data = *Player::current_data;
    // An incomplete profile is completed first: the repairs below index planets by map object id.
    changed |= CompleteProfile(data, now);
    changed |= RepairArrays(data);
    if (!changed) {
        return;
    }
    Player::SetIsDataSaved(false);
    Player::SaveDataAsNew();
    if (!Player::IsDataSaved()) {
        // Restarting would load the same stored profile and come back here, again and again.
        platform::LogError(
            "Base: the changed profile could not be saved; the game goes on without a restart");
        return;
    }
    Restart();
}

std::unique_ptr<GameSaveData::AllData> Base::InitialObjectsData(DateTime now) {
    auto data = std::make_unique<GameSaveData::AllData>();
    data->planets.emplace();
    data->planets->reserve(Worldmap::objects.size());
    for (size_t k = 0; k < Worldmap::objects.size(); ++k) {
        data->planets->push_back(InitialPlanetRecord(*Worldmap::objects[k], static_cast<int>(k), now));
    }
    data->mothers.emplace();
    for (int k = 0; k < kMainPlanetsCount; ++k) {
        data->mothers->push_back(InitialMotherRecord(k, now));
    }
    data->nebulas = InitialNebulas(now);
    data->civilizations.emplace();
    for (int i = 0; i < Civilization::kCount; ++i) {
        data->civilizations->emplace_back(i, 0);
    }
    data->transports.emplace(static_cast<size_t>(Worldmap::TotalShipsNum()));
    data->asteroids.emplace(static_cast<size_t>(Worldmap::MaxAsteroids));
    data->elements.emplace(static_cast<size_t>(ElementKinds()), 0);
    return data;
}

std::vector<GameSaveData::PlanetData> Base::InitialNebulas(DateTime now) {
    std::vector<GameSaveData::PlanetData> records;
    records.reserve(Worldmap::nebulas.size());
    for (const PlanetBase* nebula : Worldmap::nebulas) {
        records.push_back(InitialNebulaRecord(*nebula, now));
    }
    return records;
}

}  // namespace starhold
