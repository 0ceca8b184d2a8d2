// Loading the profile at start: a stored one is completed and repaired, one that does not read is moved
// aside and its newest good copy played, an old-format installation is converted, a first launch gets the
// starting profile; anything changed is saved and the game restarts. What the player must hear of is kept
// for the start notice.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/log.h"
#include "platform/preferences.h"
#include "platform/services.h"

#include "game/core/base.h"
#include "game/map/planet_base.h"
#include "game/map/worldmap.h"
#include "game/save/player.h"
#include "game/save/profile_backup.h"
#include "game/save/profile_conversion.h"
#include "game/save/profile_repair.h"
#include "game/save/profile_time.h"
#include "game/save/start_notice.h"
#include "game/time/time_client.h"

#include "game/core/safeguards.h"

namespace starhold {

namespace {

// What the store repaired of the profile `id` when it opened, as the notice for the player.
StartNotice::Notice NoticeOfRepairs(const std::vector<platform::StoreRepair>& repairs, const std::string& id,
                                    bool profile_stored) {
    using Kind = platform::StoreRepair::Kind;
    StartNotice::Notice notice;
    bool file_lost = false;
    for (const platform::StoreRepair& repair : repairs) {
        if (repair.key == id && repair.kind == Kind::ValueRestored) {
            platform::LogError("Base: the stored profile was damaged; the store brought back its copy of " +
                               StartNotice::SavedAtText(repair.saved_at));
            notice = {StartNotice::Kind::Restored, repair.saved_at};
        } else if (repair.key == id && repair.kind == Kind::ValueKeptAside) {
            platform::LogError("Base: the stored profile was damaged and has no copy; it is kept in " +
                               repair.kept_at + " and a new game starts");
            notice = {StartNotice::Kind::KeptAside, 0};
        }
        file_lost |= repair.kind == Kind::FileKeptAside || repair.kind == Kind::FileRestored;
    }
    if (notice.kind == StartNotice::Kind::None && file_lost && !profile_stored) {
        platform::LogError(
            "Base: the save file was damaged and held no copy of the profile; a new game starts");
        notice = {StartNotice::Kind::KeptAside, 0};
    }
    return notice;
}

// The newest copy of the profile that reads and is complete, other than the text that did not read.
std::unique_ptr<GameSaveData::AllData> NewestGoodCopy(platform::PreferenceStore& prefs, const std::string& id,
                                                      const std::string& unreadable, std::int64_t* saved_at) {
    for (const platform::PreferenceCopy& copy : prefs.Copies(id)) {
        if (copy.value == unreadable) {
            continue;
        }
        std::unique_ptr<GameSaveData::AllData> data = Player::StringToGameData(copy.value);
        if (data != nullptr && Player::ValidateData(data.get())) {
            *saved_at = copy.saved_at;
            return data;
        }
    }
    return nullptr;
}

}  // namespace

void Base::LoadDefaultProfile() {
    platform::PreferenceStore& prefs = *platform::Current().prefs;
    // One trusted instant for every record created, converted or completed here.
    const DateTime now = TimeClient::GetCurrentTime();
    const platform::StoreStatus store = prefs.Status();
    store_problem_at_start = !store.opened;
    if (store_problem_at_start) {
        // Nothing of the player's is read or written: the saved game stays as it is on the disk.
        platform::LogError("Base: the save file cannot be used (" + store.detail +
                           "); a new game is played meanwhile and not saved");
    }
    Player::LoadCurrentData();
    const std::string id = Player::Id();
    StartNotice::Notice notice = NoticeOfRepairs(prefs.TakeRepairs(), id, Player::current_data != nullptr);
    // A copy that takes the place of a text that did not read is saved as the profile.
    bool changed = false;
    if (Player::current_data == nullptr) {
        if (const std::string stored = Player::GetDataString(); !stored.empty()) {
            // The player's game is moved aside, never written over; its newest good copy is played, or a new
            // game starts as if none were stored.
            const std::string kept = ProfileBackup::Keep(prefs, id, stored, now);
            std::int64_t saved_at = 0;
            Player::SetGameData(NewestGoodCopy(prefs, id, stored, &saved_at));
            if (Player::current_data != nullptr) {
                platform::LogError("Base: the stored profile could not be read; it is kept under '" + kept +
                                   "' and its copy of " + StartNotice::SavedAtText(saved_at) + " is played");
                notice = {StartNotice::Kind::Restored, saved_at};
                changed = true;
            } else {
                platform::LogError("Base: the stored profile could not be read; it is kept under '" + kept +
                                   "' and a new game starts");
                notice = {StartNotice::Kind::KeptAside, 0};
            }
        }
    }
    if (notice.kind != StartNotice::Kind::None) {
        StartNotice::Keep(prefs, notice);
    }
    if (Player::current_data == nullptr) {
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
    // An incomplete profile is completed first: the repairs below index planets by map object id. Records it
    // adds start at the profile's own time, never behind the records it holds.
    changed |= CompleteProfile(data, ProfileTime(data, now));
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
