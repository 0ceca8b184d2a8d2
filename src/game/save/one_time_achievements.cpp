// The start-of-run achievement check: grants what the saved game has already earned.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/services.h"

#include "game/core/base.h"
#include "game/economy/planet.h"
#include "game/map/planet_base.h"
#include "game/map/worldmap.h"
#include "game/save/game_save_data.h"
#include "game/save/player.h"
#include "game/services/cloud_variables.h"

#include "game/core/safeguards.h"

namespace starhold {

namespace {

// Walks the world map and the saved planet records side by side and unlocks the achievements that
// the player's objects already justify. A player-owned main planet is checked for its unlock,
// buildings, barracks, colonies and terraforming, while the other owned objects only feed the
// terraforming total. The totals gathered on the way decide the first-colony and first-terraform
// achievements after the loop, so the map and the profile must both be filled before the call.
constexpr int kFirstBuildingAchievementKind = 5;
constexpr int kCustomTerrasForPlanetAchievement = 3;  // more than this many customised layers
constexpr int kFirstPlayerUnitId = 1000;
constexpr int kBarracksTiers = 7;

// Achievement names count planets from 1: id 0 with "Unlocked" gives "Planet1Unlocked".
std::string PlanetAchievement(int planet_id, const char* what) {
    return "Planet" + std::to_string(planet_id + 1) + what;
}

// Highest building kind with at least one building; 0 when none.
int BestBuildingId(const std::vector<int>& buildings) {
    // Scanning from the top makes the first hit the highest kind. Kind 0 needs no test because it
    // gives the same result as no building.
    for (int kind = static_cast<int>(buildings.size()) - 1; kind > 0; --kind) {
        if (buildings[static_cast<size_t>(kind)] > 0) {
            return kind;
        }
    }
    return 0;
}

// Tiers 1..k of the barracks, k being the unit kind of the main planet's current upgrade level.
void CheckBarracksAchievements(const PlanetBase& main, const GameSaveData::AllData& data) {
    if (!data.mothers || static_cast<size_t>(main.id) >= data.mothers->size()) {
        return;
    }
    // A stored level of -1 falls back to the planet's own minimum level, and a stored level below
    // that minimum is raised to it.
    const int level =
        std::max((*data.mothers)[static_cast<size_t>(main.id)].cur_upgr, main.realPlanet->units_minUpgrade);
    if (level < 0 || static_cast<size_t>(level) >= Base::unit_upgrades.size()) {
        return;
    }
    // Level 7 fields unit 1002, so tiers is 3 and BarracksTier1 to BarracksTier3 are unlocked.
    const int tiers = Base::unit_upgrades[static_cast<size_t>(level)].unit_id - kFirstPlayerUnitId + 1;
    for (int tier = 1; tier <= tiers && tier <= kBarracksTiers; ++tier) {
        CloudVariables::UnlockAchievement("BarracksTier" + std::to_string(tier));
    }
}

// Customised layers: Tex1, Tex2, Trees and BldCol chosen (>= 0) and different from the base's default; the
// mask is never counted.
int TotalCustomTerraformations(const PlanetBase& base, const GameSaveData::PlanetData& record) {
    // Indexed by the TerraLayer value below, so the order here must match that enum. The mask
    // keeps its place although it is not counted.
    const int defaults[kTerraLayers] = {base.default_tex1_id, base.default_tex2_id, base.default_mask_id,
                                        base.default_tree_id, base.default_color_id};
    int count = 0;
    for (const TerraLayer layer :
         {TerraLayer::Tex1, TerraLayer::Tex2, TerraLayer::Trees, TerraLayer::BldCol}) {
        const auto index = static_cast<size_t>(layer);
        // The size test comes first because a saved record may hold fewer layers than the game
        // has.
        if (index < record.terras.size() && record.terras[index] >= 0 &&
            record.terras[index] != defaults[index]) {
            ++count;
        }
    }
    return count;
}

// Colonies of `main`'s system owned by the player; unlocks its all-colonies achievement once every one is.
int CheckAllColoniesAchievement(const PlanetBase& main) {
    int total = 0;
    int owned = 0;
    // Main planets fill the front of the object list, so the search for colonies starts behind
    // them. Ownership is read from the live map object here, not from the saved record.
    for (size_t k = Base::kMainPlanetsCount; k < Worldmap::objects.size(); ++k) {
        const PlanetBase* colony = Worldmap::objects[k];
        if (colony->mainPlanet == &main) {
            ++total;
            owned += colony->IsPlayerOwned() ? 1 : 0;
        }
    }
    if (owned >= total) {
        CloudVariables::UnlockAchievement(PlanetAchievement(main.id, "AllColonies"));
    }
    return owned;
}

}  // namespace

// The building achievements are cumulative: kind 7 also grants those of kinds 5 and 6.
void BaseEconomy::CheckBuildingAchievement(int id) {
    static constexpr const char* kNames[] = {"BuildCommandCenter", "BuildWorldMarket", "BuildSkyTown",
                                             "BuildMegapolis", "BuildGalaxyUnion"};
    if (id < kFirstBuildingAchievementKind) {
        platform::LogInfo("no new bld achievement for bldid=" + std::to_string(id));
        return;
    }
    // The second condition keeps the index inside the five names, so an id above 9 grants the same
    // five as 9.
    for (int kind = kFirstBuildingAchievementKind; kind <= id && kind - kFirstBuildingAchievementKind < 5;
         ++kind) {
        CloudVariables::UnlockAchievement(kNames[kind - kFirstBuildingAchievementKind]);
    }
}

void BaseEconomy::CheckPlanetUnlockAchievement(int id) {
    if (id < 0 || id >= Base::kMainPlanetsCount) {
        platform::LogError("Wrong planet id unlock: " + std::to_string(id));
        return;
    }
    CloudVariables::UnlockAchievement(PlanetAchievement(id, "Unlocked"));
}

void Base::CheckOneTimeAchievements() {
    const GameSaveData::AllData* data = Player::current_data.get();
    if (data == nullptr || !data->planets) {
        return;
    }
    int colonies = 0;
    int terraformations = 0;
    // Index k names the same object in both lists, and the loop ends with the shorter one.
    for (size_t k = 0; k < Worldmap::objects.size() && k < data->planets->size(); ++k) {
        const PlanetBase& base = *Worldmap::objects[k];
        const GameSaveData::PlanetData& record = (*data->planets)[k];
        if (record.owner >= 0) {
            continue;
        }
        const int custom = TotalCustomTerraformations(base, record);
        if (base.IsMainPlanet()) {
            CheckPlanetUnlockAchievement(base.id);
            CheckBuildingAchievement(BestBuildingId(record.buildings));
            CheckBarracksAchievements(base, *data);
            colonies += CheckAllColoniesAchievement(base);
            // At most four layers are counted, so passing this test means that all four were
            // customised.
            if (custom > kCustomTerrasForPlanetAchievement) {
                CloudVariables::UnlockAchievement(PlanetAchievement(base.id, "Terraform"));
            }
            terraformations += custom;
        }
        // Only whether the total is above zero matters after the loop, so a colony or nebula adds
        // its layers just while nothing has been counted. A main planet's layers are not added
        // twice: a positive count has already closed this branch.
        if (terraformations <= 0) {
            terraformations += custom;
        }
    }
    if (colonies > 0) {
        CloudVariables::UnlockAchievement("FirstColony");
    }
    if (terraformations > 0) {
        CloudVariables::UnlockAchievement("FirstTerraform");
    }
}

}  // namespace starhold
