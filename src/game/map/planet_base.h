// A planet or nebula on the galaxy map: a main planet, a colony or a nebula, bound to its save record.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "game/map/space_object.h"
#include "game/terraforming/terra_types.h"
#include "game/time/date_time.h"

namespace starhold {

namespace GameSaveData {
struct MotherData;
}

class Planet;

class PlanetBase : public SpaceObject {
  public:
    static constexpr int kMaxRebels = 100;
    static constexpr float kDefaultHappinessLocalMax = 0.5F;

    // Scene values.
    Planet* realPlanet = nullptr;      // the main planet's view; null for colonies and nebulas
    PlanetBase* mainPlanet = nullptr;  // the system's main planet (itself for a main planet)
    int unitLevel_default = 0;
    int unitId_default = 0;
    float loyalPopulation = 0.0F;
    int unitsMax_default = 0;  // base garrison
    int default_mask_id = 0;
    int default_tex1_id = 0;  // 1000 and above pick from the grey moon textures
    int default_tex2_id = 0;
    int default_tree_id = -1;
    int default_color_id = -1;

    // Derived values (the rank update, the unit tick, happiness).
    int64_t population = 0;
    float localHappiness = 0.0F;
    float happinessLocalMax = kDefaultHappinessLocalMax;
    float totalHappiness = 0.0F;
    float rebelsGenSpeed = 1.0F;
    platform::Color color{1.0F};
    float flyRange = 0.0F;  // reach of its transports, map units
    bool is_visible = false;
    int switch_vis = -1;  // 1: a visibility change waits for Refresh; 0: none; -1: never applied
    platform::Node* mapModel = nullptr;
    platform::MeshRenderer* mapModelMeshRenderer = nullptr;
    platform::SphereCollider* clipSphere = nullptr;
    platform::Node* mapQuad = nullptr;
    int unitsMax = 0;
    int64_t trainingDuration = 0;  // seconds per unit trained (and per surplus unit lost)
    bool isTraining = false;
    platform::LineRenderer* mainConnection = nullptr;
    glm::vec3 rndRot{0.0F};  // spin of the map model, degrees per second per axis
    std::map<TerraLayer, TerraFactor> terraformations;
    int incomingAsteroids = 0;

    std::unique_ptr<platform::Component> Clone() const override {
        return std::make_unique<PlanetBase>(*this);
    }

    bool IsMainPlanet() const { return realPlanet != nullptr; }
    bool IsNebula() const { return type == ObjectType::Nebula; }
    bool IsColony() const { return !IsMainPlanet() && !IsNebula(); }
    // Both belong to the same star system.
    bool SameSystem(const PlanetBase& other) const { return mainPlanet == other.mainPlanet; }
    bool MainIsPlayers() const { return mainPlanet != nullptr && mainPlanet->IsPlayerOwned(); }

    // Record values.
    DateTime unitsUpTime() const;
    void SetUnitsUpTime(DateTime when);
    float localRebels() const;
    void SetLocalRebels(float value);  // 0..100, truncated; ignored on a nebula
    int protein() const;
    void SetProtein(int value);
    // Built count per building kind; empty without a record.
    std::vector<int>& buildings_number() const;
    int r_status_war() const;
    void SetRStatusWar(int value);
    int r_status_impact() const;
    void SetRStatusImpact(int value);
    int r_status_asteroid() const;
    void SetRStatusAsteroid(int value);

    void SetUnits(int value) override;       // clamps at 0 and stamps the units time with the trusted now
    void SetUnits(int value, DateTime now);  // clamps at 0 and stamps the units time with `now`

    void Update() override;

    virtual void Init();
    virtual void Refresh();
    virtual void UpdateVisibility();
    virtual void ShowRoutesInRange(bool show);
    virtual const platform::Material* RouteLineMat(int other_owner) const;
    virtual void ShowRoutesAvailable(bool show);
    virtual void ShowPathTo(const PlanetBase* target);
    virtual void ShowRelationToMain();
    std::string PlayerTitle() const;
    virtual std::string GetTitle() const;
    virtual platform::Color GetColor() const;
    virtual GameSaveData::MotherData* MotherSaveData() const;
    virtual bool LoadNewFormat();
    virtual void SaveBuildingsNumber(int building_id);
    // Trains (or drains into protein) the units over the time from the units stamp up to `now`, the trusted
    // time.
    virtual void GenerateUnits(DateTime now);
    virtual void CheckNewUpgrades();
    virtual void SkipTraining();
    virtual std::string CurProgressString() const;
    virtual float CurProgressTargetValue() const;
    virtual float CurProgressValue() const;
    virtual std::string UpgradeProgressString() const;
    virtual float UpgradeProgressTargetValue() const;
    virtual float UpgradeProgressValue() const;
    virtual int64_t UpdateLocalPopulation();
    virtual int64_t GetRealPlanetPopulation() const;
    virtual int64_t GetPlanetColonyPopulation() const;
    virtual int TotalDefences() const;
    virtual int DefencesTotalMaxUnits() const;
    virtual float DefencesUnitsBonus() const;
    virtual float TerraPopulationBonus() const;
    virtual void CheckCapturePrize();
    virtual platform::Color GetBgColor() const;
    virtual void UpdateRebelsMarker() {}
    virtual void MapAsteroidHitFx() {}

  private:
    int StatusValue(const char* prefix) const;
    void SetStatusValue(const char* prefix, int value);
};

}  // namespace starhold
