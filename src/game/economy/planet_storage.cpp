// A main planet's production, prices, storage and balance, and the bars that show them.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/render.h"
#include "platform/services.h"
#include "platform/widgets.h"

#include "game/core/base.h"
#include "game/economy/planet.h"
#include "game/economy/planet_math.h"
#include "game/save/profile_time.h"
#include "game/services/localize.h"
#include "game/time/time_client.h"
#include "game/ui/planet_header_panel.h"

#include "game/core/safeguards.h"

namespace starhold {

namespace {

// Turns a planet's building counts into production, and production into tap value, storage
// capacity and accrued storage, then shows the results in the header widgets. Order matters:
// UpdateDPS refreshes dps, which StorageMax and CalculateStorage read, so a changed building count
// reaches the storage only after UpdateDPS has run. The arithmetic is left to the economy helpers;
// the methods here gather its inputs from the planet and from Base::script, which may be null.
const std::vector<int> kNoCounts;

}  // namespace

int64_t Planet::GetBuildingsDPS() const {
    const std::vector<int>* counts = BuildingCounts();
    return economy::BuildingsProduction(buildings_dps, counts != nullptr ? *counts : kNoCounts);
}

void Planet::UpdateDPS() {
    // With no controller the production simply goes unboosted, as a factor of 1.
    const int boost = Base::script != nullptr ? Base::script->boost : 1;
    dps = economy::Production(GetBuildingsDPS(), boost, coloniesDPSBonus);
    // A tap pays 1 even without production: at a click_dps_mult of 0.05, a dps of 200 gives 1 + 10
    // = 11.
    click_dps = 1.0F + click_dps_mult * dps;
    if (Base::script != nullptr) {
        Base::script->UpdateDPSBar(dps);
    }
}

void Planet::UpdatePrices() {
    // Both sizes are tested because PreparePlanet empties these tables for an unknown planet id;
    // the loop then does nothing.
    for (size_t k = 0; k < buildings_price.size() && k < buildings_base_price.size(); ++k) {
        buildings_price[k] = economy::BuildingPrice(buildings_base_price[k], buildings_price_mult,
                                                    BuildingCount(static_cast<int>(k)));
    }
}

int64_t Planet::StorageMax(bool return_extended) const {
    const bool extended = return_extended || (Base::script != nullptr && Base::script->extender);
    // Set as a side effect of a const method: the field holds the fill time chosen by the latest
    // call, so a call with return_extended leaves the premium time there until the next one.
    storageTimeToFull = extended ? storageTimePremium : storageTimeNormal;
    return economy::StorageCapacity(storageTimeToFull, dps, coloniesStorageBonus);
}

void Planet::CalculateStorage(DateTime now) {
    const DateTime stamp = storage_updated_time(now);
    // A stamp ahead of the clock accrues nothing and leaves the stored amount alone, so a clock
    // set back never yields a negative elapsed time.
    if (now >= stamp) {
        const double elapsed_s = (now - stamp).TotalSeconds();
        SetStorageResources(economy::AccrueStorage(StorageResources(), elapsed_s, dps, StorageMax()), now);
    } else if (!storageStampAheadLogged && stamp - now >= kNoticedSetback) {
        // Only a profile from before the profile time was kept, or an edited one, has a stamp ahead of it.
        storageStampAheadLogged = true;
        platform::LogWarning("Planet " + std::to_string(id) + ": the storage's time stamp " +
                             stamp.ToIsoString() + " is ahead of the time; the storage keeps " +
                             std::to_string(StorageResources()) + " and its stamp until the time passes it");
    }
    if (IsCurrentPlanetView()) {
        UpdateStorageBar();
        UpdateSurfaceFx();
    }
}

void Planet::AddScoreToStorage(int64_t s) {
    if (s == 0) {
        return;
    }
    // A negative s takes from the storage but stops at zero: 30 stored and an s of -50 leave 0.
    const int64_t added = std::max<int64_t>(economy::SaturatingAdd(StorageResources(), s), 0);
    // The sum is capped too: 80 stored plus 50 with a capacity of 100 gives 100.
    SetStorageResources(std::min(added, StorageMax()));
}

void Planet::AddPermanentScore(int64_t s, bool spawnFx) {
    if (s == 0) {
        return;
    }
    SetPermanentScore(economy::SaturatingAdd(PermanentScore(), s));
    if (spawnFx && !IsCurrentPlanetView() && Base::script != nullptr) {
        Base::script->PopScoreText(s);
    }
}

void Planet::UpdateStorageBar() {
    Base* base = Base::script;
    if (base == nullptr) {
        return;
    }
    const PlanetHeaderPanel& header = base->Header();
    const int64_t capacity = StorageMax();
    const int64_t storage = StorageResources();
    if (header.StorageSlider != nullptr) {
        header.StorageSlider->min_value = 0.0F;
        header.StorageSlider->max_value = static_cast<float>(capacity);
        header.StorageSlider->SetValueWithoutNotify(static_cast<float>(storage));
    }
    if (header.StoragePercentText != nullptr) {
        // A capacity of zero shows 0% instead of dividing by it. The percentage is truncated, so
        // 299 of 300 still reads 99%.
        const double share =
            capacity > 0 ? static_cast<double>(storage) / static_cast<double>(capacity) : 0.0;
        header.StoragePercentText->text = std::to_string(economy::TruncateToInt64(share * 100.0)) + "%";
    }
    if (header.StorageTitleText != nullptr) {
        header.StorageTitleText->text = Localize("STORAGE") + " (" + Base::FormatCurrency(capacity) + ")";
    }
    if (header.StorageFullLine != nullptr) {
        header.StorageFullLine->SetActive(storage >= capacity);
    }
}

void Planet::UpdateSurfaceFx() {
    if (surface_fx != nullptr) {
        // Emission grows linearly with the building count: 25 buildings and 200 max_particles give
        // a rate of 50.
        surface_fx->emission_rate =
            static_cast<float>(TotalBuildings()) / 100.0F * static_cast<float>(surface_fx->max_particles);
    }
}

}  // namespace starhold
