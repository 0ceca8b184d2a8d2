// A main planet's view: its economy (buildings, production, storage, balance), building models on the sphere,
// barracks level, summon and expedition state, colonies and its visiting trader ship.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "game/terraforming/terra.h"
#include "game/time/date_time.h"
#include "platform/scene.h"

namespace platform {
class ParticleEmitter;
}

namespace starhold {

namespace GameSaveData {
struct MotherData;
}

class PlanetBase;
class BubbleSpawner;
class Enemy;

class Planet : public Terra {
  public:
    static constexpr int kBuildingKinds = 10;

    Planet();
    ~Planet() override;
    std::unique_ptr<platform::Component> Clone() const override { return nullptr; }

    int id = 0;                            // main planet id 0..4
    std::string planetName;                // scene name; the localised name replaces it when prepared
    int units_minUpgrade = -1;             // barracks level the planet starts at (scene value)
    int units_summon_duration = 10;        // minutes a summon takes
    int basic_expedition_duration = 10;    // minutes
    int premium_expedition_duration = 10;  // minutes
    std::vector<PlanetBase*> colonies;     // map objects of this system other than the planet, in id order
    std::string currency_sprite;           // the currency's icon
    std::string currency_source;           // the flying icon's picture

    // Economy table (PreparePlanet); prices are 64-bit, computed in single precision and truncated.
    int64_t unlock_price = 0;  // paid in the currency of the planet before (planet 0: its own)
    int max_building_id_initial = 0;
    float buildings_price_mult = 1.0F;
    float click_dps_mult = 0.05F;
    float planetSizeInitial = 0.5F;
    std::vector<int64_t> buildings_base_price;  // per kind
    std::vector<int> buildings_dps;             // production of one building of each kind, per second
    std::vector<int64_t> buildings_price;       // current price per kind

    float dps = 0.0F;        // production per second
    float click_dps = 0.0F;  // yield of a tap before the tap bonus
    float coloniesDPSBonus = 0.0F;
    float coloniesStorageBonus = 0.0F;
    int64_t storageTimeNormal = 600;          // s of production the storage holds
    int64_t storageTimePremium = 14400;       // s, with the storage extender
    mutable int64_t storageTimeToFull = 600;  // s, the storage time last in force (set by StorageMax)
    double lastTickTime = 0.0;                // real time of the last one-second tick, s
    float spin_speed = 1.0F;  // the model's turning speed; taps add to it and it eases back to 1
    float spin_angle = 0.0F;  // degrees the model has turned about its axis
    glm::quat model_rest_rotation{1.0F, 0.0F, 0.0F, 0.0F};  // the model's tilt before any spin
    platform::ParticleEmitter* surface_fx = nullptr;        // sparkle over the surface, denser with buildings
    bool infoWindowAlreadyShown = false;
    bool storageStampAheadLogged = false;  // this run already said that the storage waits for its stamp

    std::vector<std::vector<platform::Node*>> buildings;  // models on the sphere, one list per kind
    BubbleSpawner* bubbleSpawner = nullptr;               // this planet's resource bubbles
    std::unique_ptr<Enemy> enemy;                         // the visiting trader ship, made at REINIT

    // Fills the economy table of main planet `planet_id`; an id outside 0..4 logs an error and leaves it
    // empty.
    void PreparePlanet(int planet_id);
    // Highest building kind main planet `planet_id` offers from the start (its table's value); -1 outside
    // 0..4.
    static int InitialMaxBuildingId(int planet_id);
    void InitMain(int new_id);
    void REINIT();

    // Record-backed values (MotherData of this planet); without a record reads give 0 and writes are dropped.
    GameSaveData::MotherData* Mother() const;
    int64_t StorageResources() const;
    // <= 0 becomes 0; stamps the storage time with `now` (the profile's time, ProfileNow when not given),
    // never moving the stamp back: an earlier `now` would grant its gap again at the next accrual.
    void SetStorageResources(int64_t value, DateTime now);
    void SetStorageResources(int64_t value);
    int64_t PermanentScore() const;
    void SetPermanentScore(int64_t value);  // <= 0 becomes 0
    // The storage time stamp; a never-set or out-of-range one reads as `now`.
    DateTime storage_updated_time(DateTime now) const;
    void set_storage_updated_time(DateTime value, DateTime now);
    int max_building_id() const;
    void set_max_building_id(int value);
    // `now` for the smallest or largest date-time, else `t`.
    static DateTime CorrectedTime(DateTime t, DateTime now);
    // Count of buildings of each kind (the map object's record); null without a record.
    std::vector<int>* BuildingCounts() const;
    int BuildingCount(int kind) const;

    // Accrues the storage from its time stamp up to `now` (the profile's time) and stamps it with `now`; a
    // `now` before the stamp gains and loses nothing and leaves the stamp where it is.
    void CalculateStorage(DateTime now);
    int64_t StorageMax() const { return StorageMax(false); }
    int64_t StorageMax(bool return_extended) const;
    void AddScoreToStorage(int64_t s);
    void AddPermanentScore(int64_t s) { AddPermanentScore(s, true); }
    void AddPermanentScore(int64_t s, bool spawnFx);

    void UpdateDPS();
    int64_t GetBuildingsDPS() const;
    void UpdatePrices();
    int GetBestBuildingID() const;
    int TotalBuildings() const;

    void AddBuilding(int building_id) { AddBuilding(building_id, true); }
    void AddBuilding(int building_id, bool playLanding);
    void RebuildAllBuildings();
    void ScaleBuilding(platform::Node& obj, int building_id);
    void SetPlanetSize();

    void Tap(glm::vec2 pos) override;
    void OneSecongTickUpdate();
    void PlanetViewEnable() override;
    void PlanetViewDisable() override;
    void UpdateStorageBar();
    void UpdateSurfaceFx();

    // Trader ship (one per main planet).
    void EnemyUpdate();
    void EnemySpawn();
    void EnemyReturn() { EnemyReturn(0); }
    void EnemyReturn(int64_t amount);
    void EnemyHit(float dmg, bool slowDown, bool hitByPlayer);
    void KillEnemy();
    // Gives a planet of the player its ship when it has none (re-initialisation calls it).
    void CreateEnemyIfMissing();

    bool isUpgrading() const;
    void SetUpgrading(bool state);  // also stamps the upgrade start with the trusted now
    int units_upgrade() const;      // max(cur_upgr, units_minUpgrade)
    int units_summoning() const;
    bool isSummoning() const { return units_summoning() > 0; }
    bool HasExpedition() const;

    // Barracks row `index` can be the next upgrade of this planet.
    bool IsUpgradeAvalible(int index) const;
    // Time left of the running upgrade, summon or expedition (zero when none runs or it is due).
    TimeSpan UpgradeTimeRemaining() const;
    TimeSpan SummonTimeRemaining() const;
    TimeSpan ExpeditionTimeRemaining() const;
    int ExpeditionDuration() const;  // minutes
    float UnitsSummonProgressValue() const;
    int ColoniesOwned() const;
    // Marks the planet as the player's.
    void Unlock();

    void Update() override;
};

}  // namespace starhold
