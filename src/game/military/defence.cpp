// The colony defence kinds.
#include "game/military/defence.h"

#include <string>

#include "game/core/safeguards.h"

namespace starhold {

// Builds the defence table by kind index, so the array position, the icon and mesh names and the
// capacity share all come from one number, then sums those shares into the full-build factor.
DefenceTable MakeDefences() {
    static constexpr const char* kTitles[kDefenceKinds] = {"house",  "outpost", "barracks",
                                                           "bunker", "academy", "satellite"};
    DefenceTable table{};
    for (int kind = 0; kind < kDefenceKinds; ++kind) {
        Defence& defence = table[static_cast<size_t>(kind)];
        defence.title = kTitles[kind];
        defence.sprite = "icon/defence/" + std::to_string(kind);
        defence.model = "defence/" + std::to_string(kind);
        // Kind 0 adds nothing, while kind 5 adds 1.0, a whole base garrison.
        defence.unitsInc = static_cast<float>(kind) * 0.2F;
    }
    return table;
}

float DefencesMaxUnitsBonus(const DefenceTable& defences) {
    float bonus = 1.0F;
    for (const Defence& defence : defences) {
        bonus += defence.unitsInc;
    }
    return bonus;
}

}  // namespace starhold
