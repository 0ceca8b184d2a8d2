// A base's garrison: the training tick, progress values, defences, population and the capture prize.
#include <cmath>
#include <optional>
#include <string>

#include "platform/log.h"
#include "platform/services.h"

#include "game/core/base.h"
#include "game/economy/planet.h"
#include "game/map/planet_base.h"
#include "game/map/rounding.h"
#include "game/save/game_save_data.h"
#include "game/save/profile_time.h"

#include "game/core/safeguards.h"

namespace starhold {

namespace {

// Advances a base's garrison by elapsed time and works out the progress, defences and population
// shown for it. GenerateUnits compares now with the units stamp, trains or drains in whole steps
// of trainingDuration and stamps the record again; unitsMax and trainingDuration must be set
// before it runs. The isTraining flag it leaves behind steers the progress text and value, where
// summoning goes before upgrading and upgrading before training. Summoning is asked of the main
// planet, so it holds for the whole system, while an upgrade concerns the main planet alone.
bool SummoningAt(const PlanetBase& base) {
    return base.mainPlanet != nullptr && base.mainPlanet->realPlanet != nullptr &&
           base.mainPlanet->realPlanet->isSummoning();
}

bool UpgradingAt(const PlanetBase& base) {
    return base.IsMainPlanet() && base.realPlanet->isUpgrading();
}

// With units_upgrade at 2 this gives row 3. Null means there is no such row, and callers must
// handle it.
const UnitUpgrade* NextUpgradeRow(const Planet& planet) {
    const int next = planet.units_upgrade() + 1;
    if (next < 0 || next >= kUnitUpgradeLevels) {
        return nullptr;
    }
    return &Base::unit_upgrades[static_cast<size_t>(next)];
}

}  // namespace

void PlanetBase::GenerateUnits(DateTime now) {
    const int current = units();
    // The flag is set before the early returns, so it is current even when no step is due. Bases
    // of others train whenever they are below the maximum; the player's pause during an upgrade or
    // a summon, and a main planet also waits until units_upgrade exceeds units_minUpgrade.
    if (!IsPlayerOwned()) {
        isTraining = current < unitsMax;
    } else if (UpgradingAt(*this) || SummoningAt(*this) ||
               (IsMainPlanet() && realPlanet->units_upgrade() <= realPlanet->units_minUpgrade)) {
        isTraining = false;
    } else {
        isTraining = unitsMax >= 1 && current < unitsMax;
    }
    const DateTime since = unitsUpTime();
    // This also keeps a zero duration out of the division below.
    if (now <= since || trainingDuration <= 0) {
        return;
    }
    // A stamp so far back that the time since does not fit (only a damaged profile holds one) trains nothing.
    const std::optional<TimeSpan> since_stamp = CheckedDifference(now, since);
    if (!since_stamp) {
        platform::LogWarning("PlanetBase " + std::to_string(id) +
                             ": the units time stamp is out of range; training counts from now");
        SetUnitsUpTime(now);
        return;
    }
    const double elapsed = since_stamp->TotalSeconds();
    // Only whole steps count: 250 s at 100 s per unit give 2.
    const auto steps =
        static_cast<int64_t>(std::floor(static_cast<float>(elapsed / static_cast<double>(trainingDuration))));
    // The stamp stays untouched here, so the time keeps adding up over frequent calls; stamping
    // now would start the step over each time.
    if (steps < 1) {
        return;
    }
    // Units sent away by revolting rebels come with the rebels' tick.
    const int sent = 0;
    int64_t next = current;
    int gained_protein = 0;
    // A surplus drains one unit per step and gives one protein for each: 30 units with a maximum
    // of 25 and 8 steps leave 25 units and add 5 protein.
    if (current > unitsMax) {
        next = std::max<int64_t>(current - steps, unitsMax);
        gained_protein = static_cast<int>(current - next);
    } else {
        next = std::min<int64_t>(current + (isTraining ? steps : 0), unitsMax);
    }
    SetProtein(protein() + gained_protein);
    // The stamp moves on even if the count stays the same, so a pause or a full garrison is not
    // paid out later as units.
    SetUnits(static_cast<int>(std::max<int64_t>(next - sent, 0)), now);
}

void PlanetBase::SkipTraining() {
    SetUnits(unitsMax);
    platform::LogInfo("skipped training");
}

void PlanetBase::CheckNewUpgrades() {
    // The main planet test comes first because realPlanet is null for colonies and nebulas.
    has_new = IsMainPlanet() && realPlanet->IsUpgradeAvalible(realPlanet->units_upgrade() + 1) &&
              !realPlanet->isUpgrading();
}

std::string PlanetBase::UpgradeProgressString() const {
    return IsMainPlanet() ? Base::TimeSpanToString(realPlanet->UpgradeTimeRemaining()) : std::string();
}

float PlanetBase::UpgradeProgressTargetValue() const {
    const UnitUpgrade* row = IsMainPlanet() ? NextUpgradeRow(*realPlanet) : nullptr;
    return row != nullptr ? static_cast<float>(row->duration) : 1.0F;
}

float PlanetBase::UpgradeProgressValue() const {
    const UnitUpgrade* row = IsMainPlanet() ? NextUpgradeRow(*realPlanet) : nullptr;
    if (row == nullptr) {
        return 1.0F;
    }
    // Gives the seconds already spent: a 600 s row with 150 s left gives 450 against a target of
    // 600. Without a next row, value and target are both 1.
    return static_cast<float>(static_cast<double>(row->duration) -
                              realPlanet->UpgradeTimeRemaining().TotalSeconds());
}

std::string PlanetBase::CurProgressString() const {
    if (IsPlayerOwned() && SummoningAt(*this)) {
        return Base::TimeSpanToString(mainPlanet->realPlanet->SummonTimeRemaining());
    }
    if (IsPlayerOwned() && UpgradingAt(*this)) {
        return UpgradeProgressString();
    }
    std::string text = std::to_string(units()) + "/" + std::to_string(unitsMax);
    if (isTraining) {
        // Each missing unit counts as a full step, whatever part of the current one has passed: 20
        // of 25 units at 60 s each show 300 s.
        const int64_t missing = static_cast<int64_t>(unitsMax) - units();
        text += " " + Base::TimeSpanToString(
                          TimeSpan::FromSeconds(static_cast<double>(trainingDuration * missing)));
    }
    return text;
}

float PlanetBase::CurProgressTargetValue() const {
    // This must pick the same case as CurProgressValue, since an upgrade is measured in seconds
    // and training as a fraction of 1. Summoning is ruled out because it goes first there.
    if (IsPlayerOwned() && UpgradingAt(*this) && !realPlanet->isSummoning()) {
        return UpgradeProgressTargetValue();
    }
    return 1.0F;
}

float PlanetBase::CurProgressValue() const {
    if (IsPlayerOwned() && SummoningAt(*this)) {
        return mainPlanet->realPlanet->UnitsSummonProgressValue();
    }
    if (IsPlayerOwned() && UpgradingAt(*this)) {
        return UpgradeProgressValue();
    }
    const int current = units();
    // A garrison above the maximum passes this test although it is not training, because its
    // draining is shown too.
    if (!isTraining && current <= unitsMax) {
        return 1.0F;
    }
    if (trainingDuration <= 0) {
        return 1.0F;
    }
    const double seconds = (ProfileNow() - unitsUpTime()).TotalSeconds();
    const double ratio = seconds / static_cast<double>(trainingDuration);
    // Only the part of the running step is kept: 135 s at 60 s per unit is 2.25 steps, so 0.25. A
    // surplus counts down and shows 0.75.
    const auto fraction = static_cast<float>(ratio - std::floor(ratio));
    return current > unitsMax ? 1.0F - fraction : fraction;
}

int PlanetBase::TotalDefences() const {
    const std::vector<int>& built = buildings_number();
    int total = 0;
    // Counts the kinds built, not the buildings, and leaves out index 0: counts of 4, 2, 0 and 1
    // give 2 when the defences table covers them.
    for (size_t kind = 1; kind < built.size() && kind < Base::defences.size(); ++kind) {
        total += built[kind] > 0 ? 1 : 0;
    }
    return total;
}

float PlanetBase::DefencesUnitsBonus() const {
    if (IsNebula()) {
        return 1.0F;
    }
    const std::vector<int>& built = buildings_number();
    float bonus = 1.0F;
    for (size_t kind = 1; kind < built.size() && kind < Base::defences.size(); ++kind) {
        const float inc = Base::defences[kind].unitsInc;
        // A kind adds its bonus once, however many are built: increments of 0.25 and 0.5 give
        // 1.75.
        if (built[kind] > 0 && inc > 0.0F) {
            bonus += inc;
        }
    }
    return bonus;
}

int PlanetBase::DefencesTotalMaxUnits() const {
    return static_cast<int>(
        RoundHalfEven(static_cast<double>(Base::defencesMaxUnitsBonus) * unitsMax_default));
}

// Terraforming raises the population when its factors come; each positive factor counts.
float PlanetBase::TerraPopulationBonus() const {
    float bonus = 1.0F;
    for (const auto& [layer, factor] : terraformations) {
        if (factor.bonusPopulation > 0.0F) {
            bonus += factor.bonusPopulation;
        }
    }
    return bonus;
}

int64_t PlanetBase::GetRealPlanetPopulation() const {
    if (!IsPlayerOwned() || !IsMainPlanet()) {
        return 0;
    }
    const std::vector<int>& built = buildings_number();
    const std::vector<int>& per_building = realPlanet->buildings_dps;
    int64_t sum = 0;
    // The lists pair up by kind and the shorter one ends the loop. Counts of 2 and 3 with values
    // of 10 and 5 give 35.
    for (size_t kind = 0; kind < built.size() && kind < per_building.size(); ++kind) {
        // Each product in 32 bits (wrapping like the stored values did), the sum in 64.
        sum += static_cast<int32_t>(static_cast<uint32_t>(per_building[kind]) *
                                    static_cast<uint32_t>(built[kind]));
    }
    return RoundHalfEven(static_cast<double>(sum) * TerraPopulationBonus());
}

int64_t PlanetBase::GetPlanetColonyPopulation() const {
    if (!IsPlayerOwned()) {
        return unitsMax_default;
    }
    // Uses the main planet's stored population, so UpdateLocalPopulation has to run on it before
    // its colonies. A population of 1234 adds 123.
    const int64_t main_share =
        mainPlanet != nullptr ? RoundHalfEven(static_cast<double>(mainPlanet->population) * 0.1) : 0;
    return RoundHalfEven(static_cast<double>(unitsMax_default + main_share) * TerraPopulationBonus());
}

int64_t PlanetBase::UpdateLocalPopulation() {
    population = IsMainPlanet() ? GetRealPlanetPopulation() : GetPlanetColonyPopulation();
    return population;
}

void PlanetBase::CheckCapturePrize() {
    GameSaveData::PlanetData* record = SaveData();
    // The mark in the record makes the prize a single gift per base; without a record it could not
    // be marked, so nothing is given.
    if (record == nullptr || record->capture_prize == 1) {
        return;
    }
    if (Base::script != nullptr) {
        Base::script->GiveRandomTerraElements(2);
    }
    record->capture_prize = 1;
}

}  // namespace starhold
