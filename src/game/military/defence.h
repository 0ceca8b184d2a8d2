// The six kinds of colony defence buildings and how much each raises a colony's unit capacity.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace starhold {

struct Defence {
    std::string title;   // localisation key: "house", "outpost", "barracks", "bunker", "academy", "satellite"
    std::string sprite;  // icon sprite name
    std::string model;   // mesh name of the building model
    int64_t price = 0;   // recomputed for the colony on screen
    int currency = 0;    // main planet whose resource pays
    float unitsInc = 0;  // capacity gain as a share of the colony's base garrison: kind x 0.2
};

inline constexpr int kDefenceKinds = 6;
using DefenceTable = std::array<Defence, kDefenceKinds>;

DefenceTable MakeDefences();
// 1 + the sum of every kind's unitsInc: the capacity factor with every defence built (4).
float DefencesMaxUnitsBonus(const DefenceTable& defences);

}  // namespace starhold
