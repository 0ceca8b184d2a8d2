// The player's level: it follows the total population of the player's worlds (level L needs 10 × (L−1)^4).
#include <algorithm>
#include <cstdint>
#include <string>

#include "platform/services.h"
#include "platform/widgets.h"

#include "game/core/base.h"
#include "game/economy/planet_math.h"
#include "game/map/planet_base.h"
#include "game/map/worldmap.h"
#include "game/save/game_save_data.h"
#include "game/save/player.h"
#include "game/services/localize.h"
#include "game/ui/stats_panel.h"

#include "game/core/safeguards.h"

namespace starhold {

namespace {

// Highest level the search in UpdateLevel can reach, whatever the total is. It only bounds the
// loop; the level a player can actually hold is limited separately by level_cap.
constexpr int kLevelSearchLimit = 1000;  // PopulationNeed(1000) is 1e13

// The population of every world the player owns (each base's last computed population).
int64_t TotalPlayerPopulation() {
    int64_t total = 0;
    for (const PlanetBase* base : Worldmap::objects) {
        if (base != nullptr && base->IsPlayerOwned()) {
            // The sum must not wrap past the 64-bit range: a negative total would fail the first
            // comparison in UpdateLevel and show a negative population.
            total = economy::SaturatingAdd(total, base->population);
        }
    }
    return total;
}

}  // namespace

// The profile's level wins over the member, which serves only while no profile is loaded.
int BaseEconomy::GetLevel() const {
    const GameSaveData::AllData* data = Player::GameData();
    return data != nullptr ? data->level : level;
}

void BaseEconomy::SaveLevel() {
    if (GameSaveData::AllData* data = Player::GameData()) {
        data->level = level;
    }
}

// Population at which level lv is left for lv + 1. With the curve 10 × lv^4, level 1 ends at 10,
// level 2 at 160 and level 3 at 810. The power is taken in single precision, so large thresholds
// are rounded; the level, the slider and its text all use this function and therefore agree.
int64_t BaseEconomy::PopulationNeed(int lv) const {
    const float need = economy::PowSingle(static_cast<float>(lv), static_cast<float>(population_coeff)) *
                       static_cast<float>(population_step);
    return economy::TruncateToInt64(static_cast<double>(need));
}

void BaseEconomy::UpdateLevel() {
    const StatsPanel& stats = Stats();
    platform::LogInfo("UpdateLevel");
    const int64_t total = TotalPlayerPopulation();
    level = GetLevel();
    // The search starts at the saved level, not at 1, so a shrinking population never lowers the
    // level. Example: a total of 200 from level 1 passes 10 and 160, fails at 810 and ends with lv
    // = 3.
    int lv = level;
    // The search stops far above any reachable population, so a damaged total cannot loop for long.
    while (lv < kLevelSearchLimit && total >= PopulationNeed(lv)) {
        ++lv;
    }
    const int reached = std::min(lv, level_cap);
    // Only a rise is saved and announced. Saving matters for the next call, which reads the level
    // back through GetLevel: with the old value there, the mark and the sound would repeat.
    if (reached > level) {
        level = reached;
        SaveLevel();
        if (stats.StatsNewMark != nullptr) {
            stats.StatsNewMark->SetActive(true);
        }
        PlaySound("powerup1");
    }
    // The slider starts at the population where the current level began. For a total of 200 at
    // level 3 that is 160, so the range is 810 - 160 = 650 and the value 40. At the cap lv can
    // exceed level, and the upper end is then the need of lv.
    const int64_t floor_need = PopulationNeed(level - 1);
    if (stats.LevelSlider != nullptr) {
        stats.LevelSlider->min_value = 0.0F;
        stats.LevelSlider->max_value = static_cast<float>(PopulationNeed(lv) - floor_need);
        stats.LevelSlider->SetValueWithoutNotify(static_cast<float>(total - floor_need));
    }
    if (stats.LevelText != nullptr) {
        stats.LevelText->text = std::to_string(level);
    }
    if (stats.PopulationText != nullptr) {
        stats.PopulationText->text = FormatCurrency(total);
    }
    if (stats.LevelSliderText != nullptr) {
        stats.LevelSliderText->text = Localize("POPULATION") + ": " + FormatCurrency(total) + " / " +
                                      FormatCurrency(PopulationNeed(lv));
    }
}

}  // namespace starhold
