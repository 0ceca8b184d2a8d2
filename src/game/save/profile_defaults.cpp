// Loading or creating the profile at start. Until the galaxy and the economy exist this builds the
// smallest valid profile (the five main planets only) and leaves repairs and old-format conversion out.
#include "platform/log.h"
#include "platform/preferences.h"
#include "platform/services.h"

#include "game/core/base.h"
#include "game/map/worldmap.h"
#include "game/save/player.h"
#include "game/time/time_client.h"

#include "game/core/safeguards.h"

namespace starhold {

namespace {

constexpr int kCivilizationsCount = 30;
constexpr int kElementKinds = 4;

}  // namespace

// Placeholder until the galaxy exists: creates a profile when none is stored; no repairs, no conversion.
void Base::LoadDefaultProfile() {
    Player::LoadCurrentData();
    bool changed = false;
    platform::PreferenceStore& prefs = *platform::Current().prefs;
    if (Player::current_data == nullptr && prefs.HasKey("p0Unlock") &&
        prefs.GetInt("new_data_format", 0) != 1) {
        // A new profile saved over the old keys would make their conversion impossible later: keep them.
        platform::LogError("Base: an old-format profile is stored and this build cannot convert it yet");
        return;
    }
    if (Player::current_data == nullptr) {
        platform::LogInfo("Base:  First launch! Creating initial data...");
        std::unique_ptr<GameSaveData::AllData> data = InitialObjectsData();
        data->valid = 1;
        Player::SetGameData(std::move(data));
        prefs.SetInt("curPlanetId", 0);
        changed = true;
    }
    if (changed) {
        Player::SaveDataAsNew();
        Restart();
    }
}

std::unique_ptr<GameSaveData::AllData> Base::InitialObjectsData() {
    const DateTime now = TimeClient::GetCurrentTime();
    auto data = std::make_unique<GameSaveData::AllData>();
    data->planets.emplace();
    data->mothers.emplace();
    for (int k = 0; k < kMainPlanetsCount; ++k) {
        GameSaveData::PlanetData planet(k);
        planet.update.SetTime(now);
        planet.terras = {-1, -1, -1, -1, -1};
        data->planets->push_back(std::move(planet));

        GameSaveData::MotherData mother(k);
        mother.s_update.SetTime(now);
        mother.up_start.SetTime(now);
        mother.sum_start.SetTime(now);
        data->mothers->push_back(mother);
    }
    data->nebulas = InitialNebulas();
    data->civilizations.emplace();
    for (int i = 0; i < kCivilizationsCount; ++i) {
        data->civilizations->emplace_back(i, 0);
    }
    data->transports.emplace(static_cast<size_t>(Worldmap::TotalShipsNum()));
    data->asteroids.emplace(static_cast<size_t>(Worldmap::MaxAsteroids));
    data->elements.emplace(static_cast<size_t>(kElementKinds), 0);
    return data;
}

// Placeholder until the nebulas are registered on the map: none.
std::vector<GameSaveData::PlanetData> Base::InitialNebulas() {
    return {};
}

// Placeholder until achievements exist.
void Base::CheckOneTimeAchievements() {}

}  // namespace starhold
