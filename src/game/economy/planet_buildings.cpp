// Building models on a main planet's sphere: at most 100, placed at random on the side facing the camera,
// tinted with the planet's building colour; the planet's display size.
#include <algorithm>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "platform/random.h"
#include "platform/render.h"
#include "platform/services.h"

#include "game/core/base.h"
#include "game/economy/planet.h"
#include "game/map/planet_base.h"
#include "game/save/player.h"
#include "game/services/my_play_services.h"
#include "game/ui/flying_building.h"

#include "game/core/safeguards.h"

namespace starhold {

namespace {

constexpr float kModelScalePerSize = 10.0F;    // the sphere mesh has radius 0.5: the surface is at 5 × size
constexpr float kGroundHeightPerSize = 4.95F;  // buildings stand a little into the surface
constexpr float kBuildingModelScale = 0.5F;    // 100 models of about 0.4 units cover a third of the front
constexpr float kMaxPlanetSize = 2.0F;
constexpr double kSaveDelaySeconds = 2.0;

// The colour of the planet's buildings: its map colour (the building-colour terraforming paints over it).
platform::Color BuildingTint(const Planet& planet) {
    return planet.planetBase != nullptr ? planet.planetBase->GetColor() : platform::Color{1.0F};
}

void RequestDelayedSave(double seconds) {
    if (MyPlayServices::Instance != nullptr) {
        MyPlayServices::Instance->PrepareDelayedSave(seconds);
    }
}

}  // namespace

int Planet::TotalBuildings() const {
    size_t total = 0;
    for (const auto& kind : buildings) {
        total += kind.size();
    }
    return static_cast<int>(total);
}

int Planet::GetBestBuildingID() const {
    for (int kind = kBuildingKinds - 1; kind > 0; --kind) {
        if (BuildingCount(kind) > 0) {
            return kind;
        }
    }
    return 0;
}

void Planet::ScaleBuilding(platform::Node& obj, int /*building_id*/) {
    if (obj.ChildCount() > 0) {
        obj.Child(0).GetTransform().local_scale = glm::vec3(kBuildingModelScale);
    }
}

void Planet::AddBuilding(int building_id, bool playLanding) {
    if (buildings_root == nullptr || building_id < 0 || building_id >= kBuildingKinds) {
        return;
    }
    if (buildings.size() != static_cast<size_t>(kBuildingKinds)) {
        buildings.resize(kBuildingKinds);
    }
    if (TotalBuildings() >= Base::maxBuildingsTotal) {
        // The oldest model of the lowest kind below this one makes room (kind 0 when none below has one).
        int kind = 0;
        for (int k = 0; k < building_id; ++k) {
            if (!buildings[static_cast<size_t>(k)].empty()) {
                kind = k;
                break;
            }
        }
        auto& models = buildings[static_cast<size_t>(kind)];
        if (!models.empty()) {
            models.front()->Destroy();
            models.erase(models.begin());
        }
    }

    platform::Node& building = buildings_root->AddChild("building" + std::to_string(building_id));
    platform::Node& building_model = building.AddChild("model");
    auto& mesh = building_model.AddComponent<platform::MeshRenderer>();
    mesh.mesh = "building/" + std::to_string(building_id);
    mesh.material.name = "building";
    mesh.material.shader = "lit";
    mesh.material.SetColor("_TintColor", BuildingTint(*this));
    mesh.cast_shadows = true;
    buildings[static_cast<size_t>(building_id)].push_back(&building);

    // Standing on top of the sphere, then swung about its centre: up to half a turn towards the camera and a
    // quarter turn either way about the vertical, which covers the half facing the camera.
    platform::Random& random = *platform::Current().random;
    const float tilt_deg = random.RangeFloat(0.0F, 180.0F);
    const float heading_deg = random.RangeFloat(-90.0F, 90.0F);
    const glm::quat swing = glm::angleAxis(glm::radians(heading_deg), glm::vec3(0.0F, 1.0F, 0.0F)) *
                            glm::angleAxis(glm::radians(tilt_deg), glm::vec3(1.0F, 0.0F, 0.0F));
    platform::Transform& transform = building.GetTransform();
    transform.local_rotation = swing;
    transform.local_position = swing * glm::vec3(0.0F, planetSize * kGroundHeightPerSize, 0.0F);
    ScaleBuilding(building, building_id);

    if (playLanding) {
        auto& landing = building.AddComponent<flyingBuilding>();
        landing.view = this;
        landing.main_planet = true;
        landing.on_discarded = [this](platform::Node& node) {
            for (auto& kind : buildings) {
                std::erase(kind, &node);
            }
        };
        landing.PlayLanding(kBuildingModelScale);
    }
    RequestDelayedSave(kSaveDelaySeconds);
}

void Planet::RebuildAllBuildings() {
    for (const auto& kind : buildings) {
        for (platform::Node* old : kind) {
            old->Destroy();
        }
    }
    buildings.assign(kBuildingKinds, {});
    for (int kind = kBuildingKinds - 1; kind >= 0; --kind) {
        const int count = BuildingCount(kind);
        for (int n = 0; n < count && TotalBuildings() < Base::maxBuildingsTotal; ++n) {
            AddBuilding(kind, false);
        }
    }
    if (planetBase != nullptr) {
        planetBase->UpdateLocalPopulation();
    }
}

void Planet::SetPlanetSize() {
    const float size = std::min(planetSizeInitial, kMaxPlanetSize);
    const bool changed = size != planetSize;
    planetSize = size;
    if (model != nullptr) {
        model->GetTransform().local_scale = glm::vec3(planetSize * kModelScalePerSize);
    }
    if (changed && TotalBuildings() > 0) {
        RebuildAllBuildings();
    }
}

}  // namespace starhold
