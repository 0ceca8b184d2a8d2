// The economy table of the five main planets: unlock prices, price growth, first prices and production of
// the ten building kinds.
#include <array>
#include <cstdint>
#include <string>

#include "platform/services.h"

#include "game/core/base.h"
#include "game/economy/planet.h"

#include "game/core/safeguards.h"

namespace starhold {

namespace {

constexpr int kPlanets = Base::kMainPlanetsCount;
constexpr int kKinds = Planet::kBuildingKinds;

struct PlanetRow {
    int64_t unlock_price;  // in the currency of the planet before (planet 0: its own)
    int max_building_id_initial;
    float buildings_price_mult;  // growth of a kind's price per building of it already standing
};

constexpr std::array<PlanetRow, kPlanets> kPlanetRows = {{
    {100, 5, 1.1F},
    {500000, 6, 1.13F},
    {300000000, 7, 1.15F},
    {5000000000, 8, 1.16F},
    {500000000000, 9, 1.2F},
}};

// Price of the first building of each kind.
constexpr std::array<std::array<int64_t, kKinds>, kPlanets> kBasePrice = {{
    {50, 200, 1000, 7000, 35000, 175000, 1000000, 8000000, 42000000, 126000000},
    {55, 385, 3850, 24000, 172000, 1380000, 15000000, 200000000, 2000000000, 20000000000},
    {75, 600, 6000, 30000, 70000, 120000, 480000, 4800000, 1440000000, 50400000000},
    {90, 900, 9000, 45000, 225000, 1125000, 11250000, 170000000, 680000000, 118000000000},
    {95, 950, 9500, 66500, 330500, 2330000, 18600000, 280000000, 5600000000, 200000000000},
}};

// Production of one building of each kind, per second.
constexpr std::array<std::array<int, kKinds>, kPlanets> kProduction = {{
    {1, 2, 5, 12, 25, 48, 95, 230, 800, 2800},
    {2, 8, 24, 48, 96, 288, 1440, 7200, 35000, 250000},
    {3, 12, 36, 72, 150, 290, 1150, 9200, 45000, 500000},
    {5, 20, 40, 120, 240, 480, 1900, 15000, 75000, 1000000},
    {6, 20, 40, 90, 200, 450, 2000, 18000, 90000, 1000000},
}};

constexpr float kPlanetSizeInitial = 0.5F;
constexpr float kClickDpsMult = 0.05F;  // share of production added to each tap

}  // namespace

int Planet::InitialMaxBuildingId(int planet_id) {
    if (planet_id < 0 || planet_id >= kPlanets) {
        return -1;
    }
    return kPlanetRows[static_cast<size_t>(planet_id)].max_building_id_initial;
}

void Planet::PreparePlanet(int planet_id) {
    if (planet_id >= 0 && static_cast<size_t>(planet_id) < Base::planets_names.size() &&
        !Base::planets_names[static_cast<size_t>(planet_id)].empty()) {
        planetName = Base::planets_names[static_cast<size_t>(planet_id)];
    }
    planetSizeInitial = kPlanetSizeInitial;
    click_dps_mult = kClickDpsMult;
    buildings_base_price.assign(kKinds, 0);
    buildings_dps.assign(kKinds, 0);
    buildings_price.assign(kKinds, 0);
    if (planet_id < 0 || planet_id >= kPlanets) {
        platform::LogError("Error setting Base numbers for planets: " + std::to_string(planet_id));
        buildings_base_price.clear();
        buildings_dps.clear();
        buildings_price.clear();
        return;
    }
    const auto row = static_cast<size_t>(planet_id);
    unlock_price = kPlanetRows[row].unlock_price;
    max_building_id_initial = kPlanetRows[row].max_building_id_initial;
    buildings_price_mult = kPlanetRows[row].buildings_price_mult;
    for (size_t k = 0; k < static_cast<size_t>(kKinds); ++k) {
        buildings_base_price[k] = kBasePrice[row][k];
        buildings_dps[k] = kProduction[row][k];
    }
}

}  // namespace starhold
