// The barracks ladder: 35 upgrade levels with the power, price, duration, capacity and unit kind of each.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace starhold {

struct UnitUpgrade {
    float power = 1.0F;      // strength of one unit at this level
    int64_t price = 0;       // resource cost of upgrading to this level
    int32_t unit_id = 1000;  // unit kind, 1000..1006
    int64_t duration = 0;    // seconds the upgrade to this level takes
    int32_t units = 0;       // capacity of a main planet at this level
    bool barracks = false;   // this level builds the barracks of main planet `planet_id`
    int32_t planet_id = 0;
};

inline constexpr int kUnitUpgradeLevels = 35;
using UnitUpgradeTable = std::array<UnitUpgrade, kUnitUpgradeLevels>;

// Row i: power i + 1, price 90 then 1000 (i + 1)^3, duration 120 s then 900 (i + 1) s, capacity 20 + 5 i.
UnitUpgradeTable MakeUnitUpgrades();

}  // namespace starhold
