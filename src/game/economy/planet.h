// A main planet's view object: its economy record, barracks level, summon and expedition state, colonies.
// The buildings, production and storage of the planet view grow here with the economy.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/time/date_time.h"
#include "platform/scene.h"

namespace starhold {

namespace GameSaveData {
struct MotherData;
}

class PlanetBase;

class Planet : public platform::ComponentOf<Planet> {
  public:
    int id = 0;                            // main planet id 0..4
    PlanetBase* planetBase = nullptr;      // its map object
    std::string planetName;                // scene name; the localised name replaces it when prepared
    int units_minUpgrade = -1;             // barracks level the planet starts at (scene value)
    int units_summon_duration = 10;        // minutes a summon takes
    int basic_expedition_duration = 10;    // minutes
    int premium_expedition_duration = 10;  // minutes
    float dps = 0.0F;                      // production per second
    float coloniesDPSBonus = 0.0F;         // share added to production by owned colonies
    float coloniesStorageBonus = 0.0F;     // share added to the storage by owned colonies
    std::vector<int> buildings_dps;        // production of one building of each kind
    std::vector<PlanetBase*> colonies;     // map objects of this system other than the planet, in id order
    std::string currency_sprite;

    // The planet's economy record in the profile, or null.
    GameSaveData::MotherData* Mother() const;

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
};

}  // namespace starhold
