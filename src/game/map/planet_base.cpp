// A base's record values, its set-up when the map registers it, visibility, titles and colours.
#include "game/map/planet_base.h"

#include <string>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/clock.h"
#include "platform/log.h"
#include "platform/preferences.h"
#include "platform/random.h"
#include "platform/services.h"

#include "game/core/base.h"
#include "game/economy/planet.h"
#include "game/map/worldmap.h"
#include "game/save/game_save_data.h"
#include "game/save/player.h"
#include "game/save/profile_time.h"
#include "game/save/text_escaping.h"
#include "game/services/localize.h"
#include "game/terraforming/terraforming.h"

#include "game/core/safeguards.h"

namespace starhold {

namespace {

// Reads and writes a map base's saved values and decides how the base looks: visibility, spin,
// title and colours. Units, rebels, protein and buildings live in the record that SaveData
// returns; without one, getters give zero or empty values and setters do nothing. The war, impact
// and asteroid statuses sit in the preferences instead. Init has to run before the frame updates,
// since it finds the nodes they turn and show. UpdateVisibility decides whether the base is seen
// and marks a change in switch_vis, and Refresh then applies that change to the nodes once.
constexpr const char* kNebulaSuffixes[] = {"-A", "-B", "-C", "-D", "-E", "-F"};

}  // namespace

DateTime PlanetBase::unitsUpTime() const {
    const GameSaveData::PlanetData* record = SaveData();
    return record != nullptr ? record->update.Time() : DateTime{};
}

void PlanetBase::SetUnitsUpTime(DateTime when) {
    if (GameSaveData::PlanetData* record = SaveData()) {
        record->update.SetTime(when);
    }
}

void PlanetBase::SetUnits(int value) {
    SetUnits(value, ProfileNow());
}

// Count and stamp are written together because GenerateUnits measures training time from the
// stamp; a new count with an old stamp would be credited with that time again.
void PlanetBase::SetUnits(int value, DateTime now) {
    if (GameSaveData::PlanetData* record = SaveData()) {
        record->units = value < 0 ? 0 : value;
        record->update.SetTime(now);
    }
}

float PlanetBase::localRebels() const {
    const GameSaveData::PlanetData* record = SaveData();
    return record != nullptr ? static_cast<float>(record->rebels) : 0.0F;
}

void PlanetBase::SetLocalRebels(float value) {
    if (IsNebula()) {
        return;
    }
    if (GameSaveData::PlanetData* record = SaveData()) {
        // Clamping comes before the cast, which cuts off the fraction: 130.5 is stored as 100, -3
        // as 0 and 42.9 as 42.
        const float clamped =
            value < 0.0F ? 0.0F : (value > kMaxRebels ? static_cast<float>(kMaxRebels) : value);
        record->rebels = static_cast<int>(clamped);
    }
}

int PlanetBase::protein() const {
    const GameSaveData::PlanetData* record = SaveData();
    return record != nullptr ? record->protein : 0;
}

void PlanetBase::SetProtein(int value) {
    if (GameSaveData::PlanetData* record = SaveData()) {
        record->protein = value < 0 ? 0 : value;
    }
}

// With a record, the reference leads into the record itself, so writing through it changes the
// save data even though the method is const.
std::vector<int>& PlanetBase::buildings_number() const {
    if (GameSaveData::PlanetData* record = SaveData()) {
        return record->buildings;
    }
    // No record: an empty list that callers may read and that is cleared before each use.
    thread_local std::vector<int> none;
    none.clear();
    return none;
}

// The id follows the prefix directly, so base 12 with "rsWar" uses the key "rsWar12".
int PlanetBase::StatusValue(const char* prefix) const {
    return platform::Current().prefs->GetInt(prefix + std::to_string(id), 0);
}

void PlanetBase::SetStatusValue(const char* prefix, int value) {
    platform::Current().prefs->SetInt(prefix + std::to_string(id), value);
}

int PlanetBase::r_status_war() const {
    return StatusValue("rsWar");
}
void PlanetBase::SetRStatusWar(int value) {
    SetStatusValue("rsWar", value);
}
int PlanetBase::r_status_impact() const {
    return StatusValue("rsImp");
}
void PlanetBase::SetRStatusImpact(int value) {
    SetStatusValue("rsImp", value);
}
int PlanetBase::r_status_asteroid() const {
    return StatusValue("rsAst");
}
void PlanetBase::SetRStatusAsteroid(int value) {
    SetStatusValue("rsAst", value);
}

// Children are looked up by name, and a missing model, quad or collider leaves a null pointer that
// Update and Refresh check. A main planet returns early without a quad or a title; PlayerTitle
// takes its name from realPlanet.
void PlanetBase::Init() {
    BindLine();
    model = GetNode().Find("model");
    mapModel = model;
    mapModelMeshRenderer = model != nullptr ? model->GetComponent<platform::MeshRenderer>() : nullptr;
    clipSphere = GetNode().GetComponent<platform::SphereCollider>();
    color = GetColor();
    if (IsMainPlanet()) {
        platform::Node* connection = GetNode().Find("connection");
        mainConnection = connection != nullptr ? connection->GetComponent<platform::LineRenderer>() : nullptr;
        if (mainConnection != nullptr) {
            mainConnection->SetEnabled(false);
        }
        rndRot = {0.0F, 7.0F, 0.0F};
        return;
    }
    mapQuad = GetNode().Find("Quad");
    if (IsNebula()) {
        rndRot = {0.0F, 0.0F, 10.0F};
        // Nebula ids count up from nebulas_id_offset: the offset itself gives index 0 and "-A",
        // offset + 5 gives "-F", and an id outside these six gets "?".
        const int index = id - Worldmap::nebulas_id_offset;
        const char* suffix =
            index >= 0 && index < static_cast<int>(std::size(kNebulaSuffixes)) ? kNebulaSuffixes[index] : "?";
        title = Localize("nebula") + suffix;
    } else {
        // The random x share makes colonies turn about different axes; r = 0.5 gives 7.5 degrees
        // per second about x and 15 about y.
        const float r = platform::Current().random->RangeFloat(-1.0F, 1.0F);
        rndRot = glm::vec3(r, 1.0F, 0.0F) * 15.0F;
    }
}

void PlanetBase::Update() {
    if (Base::script == nullptr || !Base::script->game_started) {
        return;
    }
    // A hidden base skips the turning but still runs Animate.
    if (mapModel != nullptr && is_visible) {
        platform::Transform& transform = mapModel->GetTransform();
        const auto frame_seconds = static_cast<float>(platform::FrameDeltaTime());
        // Scaling by the frame time keeps the speed independent of the frame rate: 7 degrees per
        // second over 0.02 s turns 0.14 degrees.
        const glm::vec3 step = glm::radians(rndRot * frame_seconds);
        transform.local_rotation = transform.local_rotation * glm::quat(step);
    }
    Animate();
}

// Main planets and nebulas are always visible. A colony is visible only if the player owns its
// system's main planet and another player-owned base lies closer than that other base's flyRange;
// this base's own range plays no part.
void PlanetBase::UpdateVisibility() {
    bool visible = true;
    if (IsColony()) {
        visible = false;
        if (MainIsPlayers()) {
            const glm::vec3 here = Position();
            for (const PlanetBase* other : Worldmap::objects) {
                if (other != nullptr && other != this && other->IsPlayerOwned() &&
                    glm::distance(other->Position(), here) < other->flyRange) {
                    visible = true;
                    break;
                }
            }
        }
    }
    // The start value -1 forces the first pass even when the result equals the default is_visible
    // of false, so the nodes are set at least once.
    if (switch_vis < 0 || visible != is_visible) {
        switch_vis = 1;
    }
    is_visible = visible;
    Refresh();
}

void PlanetBase::Refresh() {
    if (switch_vis != 1) {
        return;
    }
    SetEnabled(is_visible);
    if (clipSphere != nullptr) {
        clipSphere->SetEnabled(is_visible);
    } else {
        platform::LogError(".....id" + std::to_string(id) + "-no clipSphere");
    }
    if (mapModel != nullptr) {
        mapModel->SetActive(is_visible);
    }
    // The quad stands in for the model while the base is hidden, so one of the two is active at a
    // time.
    if (mapQuad != nullptr) {
        mapQuad->SetActive(!is_visible);
    }
    switch_vis = 0;
}

// Tries the stored own name, then the main planet's planetName, then title. The own name is stored
// escaped; if decoding fails, the name is empty or renaming is not allowed, the next choice is
// used.
std::string PlanetBase::PlayerTitle() const {
    if (const GameSaveData::PlanetData* record = SaveData(); record != nullptr && record->renamed) {
        std::string own = MyTools::DecodeEncodedNonAsciiCharacters(*record->renamed).value_or("");
        if (!own.empty() && Terraforming::PLANETS_RENAME_ALLOWED) {
            return own;
        }
    }
    if (IsMainPlanet()) {
        return realPlanet->planetName;
    }
    return title;
}

std::string PlanetBase::GetTitle() const {
    if (IsMainPlanet()) {
        // A main planet is named from the table by id and not through PlayerTitle. An id outside
        // the table gives an empty name.
        const int main_id = mainPlanet != nullptr ? mainPlanet->id : id;
        std::string name = main_id >= 0 && static_cast<size_t>(main_id) < Base::planets_names.size()
                               ? Base::planets_names[static_cast<size_t>(main_id)]
                               : std::string();
        if (!IsPlayerOwned()) {
            return name;
        }
        return name + " (" + Localize("_is_my_") + ")";
    }
    const char* key = IsNebula() ? "comingsoon" : (IsPlayerOwned() ? "_is_my_" : "_is_enemy_");
    return PlayerTitle() + " (" + Localize(key) + ")";
}

// The colour belongs to the system, so colonies share their main planet's. Init stores the result,
// so mainPlanet must be set before it runs; without one, entry 0 is used.
platform::Color PlanetBase::GetColor() const {
    const int system = mainPlanet != nullptr ? mainPlanet->id : 0;
    const auto& colors = Terraforming::default_planet_color;
    if (system >= 0 && static_cast<size_t>(system) < colors.size()) {
        return colors[static_cast<size_t>(system)];
    }
    return platform::Color{1.0F};
}

platform::Color PlanetBase::GetBgColor() const {
    if (IsPlayerOwned()) {
        const bool upgrading = IsMainPlanet() && realPlanet->isUpgrading();
        // Summoning is asked of the system's main planet, so its colonies owned by the player turn
        // blue along with it, while an upgrade colours the main planet alone.
        const bool summoning = mainPlanet != nullptr && mainPlanet->realPlanet != nullptr &&
                               mainPlanet->realPlanet->isSummoning();
        if (upgrading || summoning) {
            return {0.0F, 0.0F, 1.0F, 1.0F};
        }
        return {0.0F, 150.0F / 255.0F, 17.0F / 255.0F, 0.7F};
    }
    // The cast turns a negative owner into a huge index, so the one size check also turns away
    // owners below zero.
    const auto civ = static_cast<size_t>(owner());
    if (civ < Base::civilizations.size() && Base::civilizations[civ].AtWar()) {
        return {150.0F / 255.0F, 0.0F, 0.0F, 0.7F};
    }
    return {0.0F, 0.0F, 0.0F, 0.3F};
}

GameSaveData::MotherData* PlanetBase::MotherSaveData() const {
    return IsMainPlanet() ? realPlanet->Mother() : nullptr;
}

// The terraforming a base shows is read when terraforming comes; until then nothing can fail.
bool PlanetBase::LoadNewFormat() {
    return true;
}

void PlanetBase::SaveBuildingsNumber(int building_id) {
    platform::LogInfo("save colony building id=" + std::to_string(building_id));
}

}  // namespace starhold
