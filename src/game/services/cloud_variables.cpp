// Stand-in achievements store: the names, the once-per-run unlock log and the list of unlocked names.
#include "game/services/cloud_variables.h"

#include <algorithm>

#include "platform/services.h"

#include "game/core/safeguards.h"

namespace starhold {

// Checks achievement names against a fixed list and records which ones were unlocked since the
// start or the last ResetStatics. UnlockAchievement is where names enter the list: it turns away
// unknown names, then repeated ones, and only then stores and logs. The shared static vector is
// the whole state; it lives in memory and nothing here saves it.
std::vector<std::string> CloudVariables::unlocked_;

// The table is a static constant over string literals, so the returned reference and the views in
// it stay valid for the whole run and callers may keep them.
const std::array<std::string_view, CloudVariables::kAchievementCount>& CloudVariables::AchievementNames() {
    // The array size comes from kAchievementCount, so the two must change together. A name too
    // many does not compile, but a name too few does: the last entry would then be an empty view,
    // and IsAchievementName would accept an empty name.
    static constexpr std::array<std::string_view, kAchievementCount> kNames = {"FirstSignIn",
                                                                               "FirstColony",
                                                                               "FirstTerraform",
                                                                               "FirstSummon",
                                                                               "FirstInterstellar",
                                                                               "BuildCommandCenter",
                                                                               "BuildWorldMarket",
                                                                               "BuildSkyTown",
                                                                               "BuildMegapolis",
                                                                               "BuildGalaxyUnion",
                                                                               "Planet1Unlocked",
                                                                               "Planet2Unlocked",
                                                                               "Planet3Unlocked",
                                                                               "Planet4Unlocked",
                                                                               "Planet5Unlocked",
                                                                               "Planet1AllColonies",
                                                                               "Planet2AllColonies",
                                                                               "Planet3AllColonies",
                                                                               "Planet4AllColonies",
                                                                               "Planet5AllColonies",
                                                                               "BarracksTier1",
                                                                               "BarracksTier2",
                                                                               "BarracksTier3",
                                                                               "BarracksTier4",
                                                                               "BarracksTier5",
                                                                               "BarracksTier6",
                                                                               "BarracksTier7",
                                                                               "Planet1Terraform",
                                                                               "Planet2Terraform",
                                                                               "Planet3Terraform",
                                                                               "Planet4Terraform",
                                                                               "Planet5Terraform",
                                                                               "Army70",
                                                                               "Army150",
                                                                               "Army300",
                                                                               "Army1000",
                                                                               "Planet1Expedition",
                                                                               "Planet2Expedition",
                                                                               "Planet3Expedition",
                                                                               "Planet4Expedition",
                                                                               "Planet5Expedition"};
    return kNames;
}

bool CloudVariables::IsAchievementName(std::string_view name) {
    const auto& names = AchievementNames();
    // The match is exact, including case: "Army70" is found, "army70" and "Army7" are not.
    return std::find(names.begin(), names.end(), name) != names.end();
}

bool CloudVariables::WasUnlocked(std::string_view name) {
    // An unknown name simply gives false here without a log line, since such names do not get into
    // the list.
    return std::find(unlocked_.begin(), unlocked_.end(), name) != unlocked_.end();
}

void CloudVariables::UnlockAchievement(std::string_view name) {
    // Checked before anything is stored, so the list holds known names only and, with repeats
    // dropped below, cannot grow past kAchievementCount entries.
    if (!IsAchievementName(name)) {
        platform::LogError("CloudVariables: No achi '" + std::string(name) + "'");
        return;
    }
    // Callers may report the same achievement repeatedly; the first call fixes its place in the
    // order, and later ones neither add an entry nor log.
    if (WasUnlocked(name)) {
        return;
    }
    // Stores its own copy of the characters, because the view may point at text that the caller
    // drops after the call. Adding can move the vector's storage, so a reference to an element
    // taken from UnlockedThisRun should not be held across an unlock.
    unlocked_.emplace_back(name);
    platform::LogInfo("CloudVariables: unlocked " + std::string(name));
}

}  // namespace starhold
