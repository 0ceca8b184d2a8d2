// A main planet's set-up and frame step: loading, re-initialisation with a check of its record, the spin and
// ambience of the view, the one-second production tick, and the view being shown or left.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/render.h"
#include "platform/services.h"
#include "platform/widgets.h"

#include "game/core/base.h"
#include "game/economy/bubble_spawner.h"
#include "game/economy/planet.h"
#include "game/economy/planet_math.h"
#include "game/map/planet_base.h"
#include "game/save/game_save_data.h"
#include "game/save/profile_time.h"
#include "game/ui/bubble_areas_panel.h"

#include "game/core/safeguards.h"

namespace starhold {

namespace {

constexpr double kTickSeconds = 1.0;           // real time between production ticks
constexpr float kSpinDegreesPerSecond = 1.0F;  // at speed 1
constexpr float kAmbienceVolume = 0.5F;
constexpr int kHighestBuildingKind = Planet::kBuildingKinds - 1;

std::string PlanetTag(int id) {
    return "Planet " + std::to_string(id) + ": ";
}

// A damaged or edited record is brought back into range before anything is computed from it; every repair
// is logged and nothing else of the record changes (the storage time stamp keeps the offline time).
void CheckRecord(Planet& planet) {
    GameSaveData::MotherData* mother = planet.Mother();
    if (mother == nullptr) {
        return;
    }
    const std::string tag = PlanetTag(planet.id);
    if (mother->score < 0) {
        platform::LogWarning(tag + "negative balance " + std::to_string(mother->score) + " set to 0");
        mother->score = 0;
    }
    if (mother->storage < 0) {
        platform::LogWarning(tag + "negative storage " + std::to_string(mother->storage) + " set to 0");
        mother->storage = 0;
    }
    // -1 stands for the planet's initial kind; above the highest kind every kind is open already.
    if (mother->max_bld > kHighestBuildingKind) {
        platform::LogWarning(tag + "max_bld " + std::to_string(mother->max_bld) + " out of range, set to " +
                             std::to_string(kHighestBuildingKind));
        mother->max_bld = kHighestBuildingKind;
    } else if (mother->max_bld < -1) {
        platform::LogWarning(tag + "max_bld " + std::to_string(mother->max_bld) +
                             " out of range, the initial kind applies");
        mother->max_bld = -1;
    }
    std::vector<int>* counts = planet.BuildingCounts();
    if (counts == nullptr) {
        return;
    }
    if (counts->size() != static_cast<size_t>(Planet::kBuildingKinds)) {
        platform::LogWarning(tag + std::to_string(counts->size()) + " building counts, resized to " +
                             std::to_string(Planet::kBuildingKinds));
        counts->resize(Planet::kBuildingKinds, 0);
    }
    for (size_t kind = 0; kind < counts->size(); ++kind) {
        if ((*counts)[kind] < 0) {
            platform::LogWarning(tag + "negative count of building kind " + std::to_string(kind) +
                                 " set to 0");
            (*counts)[kind] = 0;
        }
    }
}

// More in storage than even the extended storage holds cannot come from production: cut to the capacity in
// force, keeping the time stamp so that the time spent closed still counts.
void CheckStorageAmount(Planet& planet) {
    GameSaveData::MotherData* mother = planet.Mother();
    if (mother == nullptr || mother->storage <= planet.StorageMax(true)) {
        return;
    }
    const int64_t capacity = planet.StorageMax();
    platform::LogWarning(PlanetTag(planet.id) + "storage " + std::to_string(mother->storage) +
                         " above any capacity, set to " + std::to_string(capacity));
    mother->storage = capacity;
}

}  // namespace

void Planet::InitMain(int new_id) {
    if (planetBase != nullptr) {
        planetBase->id = new_id;
    }
    storageTimeNormal = 600;
    storageTimePremium = 14400;
    storageTimeToFull =
        Base::script != nullptr && Base::script->extender ? storageTimePremium : storageTimeNormal;
    PrepareBasics();
    if (model != nullptr) {
        model_rest_rotation = model->GetTransform().local_rotation;
    }
    platform::Node* fx = GetNode().Find("surface_fx");
    surface_fx = fx != nullptr ? fx->GetComponent<platform::ParticleEmitter>() : nullptr;
    if (surface_fx != nullptr) {
        fx->SetActive(true);
        surface_fx->playing = true;
    }
}

void Planet::REINIT() {
    platform::LogInfo("REINIT(" + std::to_string(id) + ")...");
    infoWindowAlreadyShown = false;
    CheckRecord(*this);
    SetPlanetSize();
    RebuildAllBuildings();
    UpdateDPS();
    UpdatePrices();
    CheckStorageAmount(*this);
    lastTickTime = platform::RealTime();
    CreateEnemyIfMissing();
    platform::LogInfo("REINIT(" + std::to_string(id) + ")-OK");
}

void Planet::Update() {
    if (Base::script == nullptr || !Base::script->game_started) {
        return;
    }
    if (IsCurrentPlanetView()) {
        if (planetBase != nullptr && planetBase->IsPlayerOwned()) {
            UpdateControls();
        }
        const auto dt = static_cast<float>(platform::FrameDeltaTime());
        spin_speed += (1.0F - spin_speed) * std::min(dt, 1.0F);
        spin_angle = std::fmod(spin_angle + spin_speed * kSpinDegreesPerSecond * dt, 360.0F);
        // Only the ground turns: the buildings and trees stand on the half facing the camera and stay there,
        // and at a degree a second the ground slides too slowly under them to be seen.
        if (model != nullptr) {
            model->GetTransform().local_rotation =
                model_rest_rotation * glm::angleAxis(glm::radians(spin_angle), glm::vec3(0.0F, 1.0F, 0.0F));
        }
        if (model != nullptr) {
            model->GetTransform().local_scale = glm::vec3(planetSize * 10.0F * shake_scale);
        }
        for (platform::Node* part : {buildings_root, trees_root}) {
            if (part != nullptr) {
                part->GetTransform().local_scale = glm::vec3(shake_scale);
            }
        }
        platform::Audio& audio = *platform::Current().audio;
        audio.PlayAmbience("ambience_energy");
        audio.SetAmbienceVolume(kAmbienceVolume);
    }
    if (dps > 0.0F) {
        OneSecongTickUpdate();
    }
}

void Planet::OneSecongTickUpdate() {
    const double now = platform::RealTime();
    if (now - lastTickTime < kTickSeconds) {
        return;
    }
    CalculateStorage(ProfileNow());
    if (planetBase != nullptr) {
        planetBase->CheckNewUpgrades();
    }
    lastTickTime = now;
}

void Planet::PlanetViewEnable() {
    UpdateDPS();
    CalculateStorage(ProfileNow());
    if (bubbleSpawner != nullptr) {
        bubbleSpawner->SetActive(true);
    }
    BubbleSpawner* protein = Base::script != nullptr ? Base::script->BubbleAreas().proteinBubbles : nullptr;
    if (protein != nullptr && planetBase != nullptr && planetBase->IsPlayerOwned()) {
        protein->SetPlanet(planetBase);
        protein->SetActive(true);
    }
}

void Planet::PlanetViewDisable() {
    if (bubbleSpawner != nullptr) {
        bubbleSpawner->SetActive(false);
    }
    if (BubbleSpawner* protein =
            Base::script != nullptr ? Base::script->BubbleAreas().proteinBubbles : nullptr) {
        protein->SetActive(false);
    }
}

}  // namespace starhold
