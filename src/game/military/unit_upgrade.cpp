// The rule that fills the barracks ladder.
#include "game/military/unit_upgrade.h"

#include "game/core/safeguards.h"

namespace starhold {

namespace {

// Unit kind fielded at each level: three levels per kind, the last kind from level 18 on.
int32_t UnitIdOfLevel(int level) {
    constexpr int kLevelsPerKind = 3;
    constexpr int kLastKind = 6;
    const int kind = level / kLevelsPerKind;
    return 1000 + (kind < kLastKind ? kind : kLastKind);
}

// Levels that build the barracks of a main planet, and that planet.
int BarracksPlanetOfLevel(int level) {
    switch (level) {
        case 0:
            return 0;
        case 3:
            return 1;
        case 6:
            return 2;
        case 9:
            return 3;
        case 12:
        case 15:
        case 18:
            return 4;
        default:
            return -1;
    }
}

}  // namespace

UnitUpgradeTable MakeUnitUpgrades() {
    UnitUpgradeTable table{};
    for (int i = 0; i < kUnitUpgradeLevels; ++i) {
        UnitUpgrade& row = table[static_cast<size_t>(i)];
        row.power = static_cast<float>(i + 1);
        // The cube is taken in 32 bits and widened, as the stored prices were.
        const int32_t step = 10 * (i + 1);
        row.price = i == 0 ? 90 : static_cast<int64_t>(step * step * step);
        row.duration = i == 0 ? 120 : static_cast<int64_t>(900) * (i + 1);
        row.units = 20 + 5 * i;
        row.unit_id = UnitIdOfLevel(i);
        const int planet = BarracksPlanetOfLevel(i);
        row.barracks = planet >= 0;
        row.planet_id = planet >= 0 ? planet : 0;
    }
    return table;
}

}  // namespace starhold
