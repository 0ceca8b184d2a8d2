// A main planet's record-backed state: balance, storage, building counts, barracks level, upgrade, summon and
// expedition timers, colonies.
#include "game/economy/planet.h"

#include <algorithm>

#include "game/core/base.h"
#include "game/economy/trader_ship.h"
#include "game/map/planet_base.h"
#include "game/map/worldmap.h"
#include "game/save/game_save_data.h"
#include "game/save/player.h"
#include "game/save/profile_time.h"

#include "game/core/safeguards.h"

namespace starhold {

namespace {

// An end that has passed gives zero, never a negative span, so the timers below can be compared
// with zero directly.
TimeSpan RemainingUntil(DateTime end) {
    const DateTime now = ProfileNow();
    return end <= now ? TimeSpan{} : end - now;
}

// The largest date-time a stored value can name (9999-12-31 23:59:59); also what an edited profile may hold.
const DateTime kLargestDateTime = DateTime::FromCivil(9999, 12, 31, 23, 59, 59);

}  // namespace

// Constructor and destructor are defined here because the header only forward-declares Enemy, and
// destroying its unique_ptr needs the complete type.
Planet::Planet() = default;
Planet::~Planet() = default;

// Finds this planet's record in the current profile on every call. The pointer leads into a
// vector, so it must not be kept: replacing the profile or resizing the list would leave it
// dangling.
GameSaveData::MotherData* Planet::Mother() const {
    GameSaveData::AllData* data = Player::current_data.get();
    if (data == nullptr || !data->mothers || id < 0 || static_cast<size_t>(id) >= data->mothers->size()) {
        return nullptr;
    }
    return &(*data->mothers)[static_cast<size_t>(id)];
}

int64_t Planet::StorageResources() const {
    const GameSaveData::MotherData* mother = Mother();
    return mother != nullptr ? mother->storage : 0;
}

void Planet::SetStorageResources(int64_t value, DateTime now) {
    if (GameSaveData::MotherData* mother = Mother()) {
        mother->storage = value <= 0 ? 0 : value;
        // With a stamp of 12:00, a `now` of 11:50 keeps 12:00 and a `now` of 12:05 moves it to
        // 12:05. An unset or out-of-range stamp reads as `now`, so it cannot win the comparison
        // and stay in place.
        mother->s_update.SetTime(std::max(now, storage_updated_time(now)));
    }
}

void Planet::SetStorageResources(int64_t value) {
    SetStorageResources(value, ProfileNow());
}

int64_t Planet::PermanentScore() const {
    const GameSaveData::MotherData* mother = Mother();
    return mother != nullptr ? mother->score : 0;
}

void Planet::SetPermanentScore(int64_t value) {
    if (GameSaveData::MotherData* mother = Mother()) {
        mother->score = value <= 0 ? 0 : value;
    }
}

DateTime Planet::storage_updated_time(DateTime now) const {
    const GameSaveData::MotherData* mother = Mother();
    return CorrectedTime(mother != nullptr ? mother->s_update.Time() : DateTime{}, now);
}

// Unlike SetStorageResources, this can move the stamp back: apart from the two "no time yet" ends,
// the given value is stored as it is.
void Planet::set_storage_updated_time(DateTime value, DateTime now) {
    if (GameSaveData::MotherData* mother = Mother()) {
        mother->s_update.SetTime(CorrectedTime(value, now));
    }
}

// A negative stored value means none was saved yet, and the economy table's value applies. Zero is
// a real stored value and is kept.
int Planet::max_building_id() const {
    const GameSaveData::MotherData* mother = Mother();
    return mother == nullptr || mother->max_bld < 0 ? max_building_id_initial : mother->max_bld;
}

void Planet::set_max_building_id(int value) {
    if (GameSaveData::MotherData* mother = Mother()) {
        mother->max_bld = value;
    }
}

DateTime Planet::CorrectedTime(DateTime t, DateTime now) {
    // A never-set stamp reads as the first representable day; both ends mean "no time yet".
    if (t.file_time <= 0 || t >= kLargestDateTime) {
        return now;
    }
    return t;
}

// Returns the map object's own list, not a copy, so writing through the pointer changes the
// planet's counts. An empty list counts as no record.
std::vector<int>* Planet::BuildingCounts() const {
    if (planetBase == nullptr) {
        return nullptr;
    }
    std::vector<int>& counts = planetBase->buildings_number();
    return counts.empty() ? nullptr : &counts;
}

int Planet::BuildingCount(int kind) const {
    const std::vector<int>* counts = BuildingCounts();
    return counts != nullptr && kind >= 0 && static_cast<size_t>(kind) < counts->size()
               ? (*counts)[static_cast<size_t>(kind)]
               : 0;
}

bool Planet::isUpgrading() const {
    const GameSaveData::MotherData* mother = Mother();
    return mother != nullptr && mother->upgrading == 1;
}

// The stamp is written when an upgrade ends too, which is harmless because UpgradeTimeRemaining
// looks at the flag first. Calling it with true during an upgrade restarts the timer.
void Planet::SetUpgrading(bool state) {
    if (GameSaveData::MotherData* mother = Mother()) {
        mother->upgrading = state ? 1 : 0;
        mother->up_start.SetTime(ProfileNow());
    }
}

// The scene's starting level is a lower bound: a stored 0 with a minimum of 1 reads as 1. Without
// a record the stored value counts as -1, so the minimum applies.
int Planet::units_upgrade() const {
    const GameSaveData::MotherData* mother = Mother();
    const int stored = mother != nullptr ? mother->cur_upgr : -1;
    return stored > units_minUpgrade ? stored : units_minUpgrade;
}

int Planet::units_summoning() const {
    const GameSaveData::MotherData* mother = Mother();
    return mother != nullptr ? mother->summoning : 0;
}

bool Planet::HasExpedition() const {
    const GameSaveData::MotherData* mother = Mother();
    return mother != nullptr && mother->expedition.active == 1;
}

bool Planet::IsUpgradeAvalible(int index) const {
    // The last row is refused as well: with N levels the highest index accepted is N - 2.
    if (index >= kUnitUpgradeLevels - 1 || index < 0) {
        return false;
    }
    if (units_upgrade() >= index) {
        return false;
    }
    const UnitUpgrade& row = Base::unit_upgrades[static_cast<size_t>(index)];
    // A barracks row belongs to one planet, which may take it at once; the others wait until that
    // planet has reached the same level. For row 4 owned by planet 2, planet 3 needs planet 2 at
    // level 4 or more. If the owner is out of range or not bound, the answer is no.
    if (!row.barracks || row.planet_id == id) {
        return true;
    }
    const Planet* other = row.planet_id >= 0 && row.planet_id < Base::kMainPlanetsCount
                              ? Base::mainPlanets[static_cast<size_t>(row.planet_id)]
                              : nullptr;
    return other != nullptr && other->units_upgrade() >= index;
}

TimeSpan Planet::UpgradeTimeRemaining() const {
    const GameSaveData::MotherData* mother = Mother();
    // The running upgrade leads to the level after the current one, so its duration is read from
    // that row, in seconds. Raising the level while the flag is still set would switch the timer
    // to the following row.
    const int next = units_upgrade() + 1;
    if (mother == nullptr || mother->upgrading != 1 || next < 0 || next >= kUnitUpgradeLevels) {
        return {};
    }
    const int64_t duration = Base::unit_upgrades[static_cast<size_t>(next)].duration;
    return RemainingUntil(mother->up_start.Time() + TimeSpan::FromSeconds(static_cast<double>(duration)));
}

// The duration is in minutes here, while upgrade rows use seconds. Zero means either due or not
// summoning; isSummoning tells the two apart.
TimeSpan Planet::SummonTimeRemaining() const {
    const GameSaveData::MotherData* mother = Mother();
    if (mother == nullptr || mother->summoning <= 0) {
        return {};
    }
    return RemainingUntil(mother->sum_start.Time() + TimeSpan::FromMinutes(units_summon_duration));
}

TimeSpan Planet::ExpeditionTimeRemaining() const {
    const GameSaveData::MotherData* mother = Mother();
    if (mother == nullptr || mother->expedition.active != 1) {
        return {};
    }
    return RemainingUntil(mother->expedition.start.Time() + TimeSpan::FromMinutes(ExpeditionDuration()));
}

// Read afresh on each call and not stored with the expedition, so a change of the premium flag
// also moves the end of one already under way.
int Planet::ExpeditionDuration() const {
    const bool premium = Base::script != nullptr && Base::script->premiumRocket;
    return premium ? premium_expedition_duration : basic_expedition_duration;
}

// Runs from 0 to 1: with 10 minutes in total (600 s) and 150 s left it gives 1 - 150 / 600 = 0.75.
// With no summon running the remaining time is zero and the result is 1. A duration of zero or
// less returns early to avoid the division.
float Planet::UnitsSummonProgressValue() const {
    const double total = static_cast<double>(units_summon_duration) * 60.0;
    if (total <= 0.0) {
        return 1.0F;
    }
    return static_cast<float>(1.0 - SummonTimeRemaining().TotalSeconds() / total);
}

// Counts from the map itself instead of the colonies list, so a change of owner shows at once.
int Planet::ColoniesOwned() const {
    int owned = 0;
    for (const PlanetBase* base : Worldmap::objects) {
        if (base != nullptr && !base->IsMainPlanet() && base->mainPlanet == planetBase &&
            base->IsPlayerOwned()) {
            ++owned;
        }
    }
    return owned;
}

// Only the owner changes here, with -1 standing for the player; unlock_price is not charged.
void Planet::Unlock() {
    if (planetBase != nullptr) {
        planetBase->SetOwner(-1);
    }
}

}  // namespace starhold
