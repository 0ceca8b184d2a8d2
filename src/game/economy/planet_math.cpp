// The economy's arithmetic: prices, production, storage capacity and accrual.
#include "game/economy/planet_math.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/core/safeguards.h"

namespace starhold::economy {

// Turns rates, times and counts into whole amounts, with no state shared between calls. Prices,
// capacities and gains leave floating point through TruncateToInt64, which tests NaN and both
// limits first because casting such a value is undefined behaviour. AccrueStorage follows it with
// SaturatingAdd, so neither step can overflow.
int64_t TruncateToInt64(double value) {
    // 2^63 is exactly representable; anything at or above it does not fit.
    constexpr double kLimit = 9223372036854775808.0;
    if (std::isnan(value)) {
        return 0;
    }
    if (value >= kLimit) {
        return std::numeric_limits<int64_t>::max();
    }
    if (value <= -kLimit) {
        return std::numeric_limits<int64_t>::min();
    }
    return static_cast<int64_t>(value);
}

int64_t SaturatingAdd(int64_t a, int64_t b) {
    int64_t sum = 0;
    if (__builtin_add_overflow(a, b, &sum)) {
        // Addition overflows only when both operands have the same sign, so the sign of b alone
        // tells which end was passed.
        return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    }
    return sum;
}

float PowSingle(float base, float exponent) {
    return static_cast<float>(std::pow(static_cast<double>(base), static_cast<double>(exponent)));
}

int64_t BuildingPrice(int64_t base_price, float price_mult, int count) {
    // Base 100 with multiplier 1.5 and three standing gives 337.5, truncated to 337.
    const float price = static_cast<float>(base_price) * PowSingle(price_mult, static_cast<float>(count));
    return TruncateToInt64(static_cast<double>(price));
}

int64_t BuildingsProduction(const std::vector<int>& per_building, const std::vector<int>& counts) {
    uint32_t sum = 0;  // unsigned, so the 32-bit wrap is defined
    const size_t kinds = std::min(per_building.size(), counts.size());
    for (size_t k = 0; k < kinds; ++k) {
        sum += static_cast<uint32_t>(per_building[k]) * static_cast<uint32_t>(counts[k]);
    }
    // Read back as signed: a sum of 3,000,000,000 returns -1,294,967,296.
    return static_cast<int32_t>(sum);
}

float Production(int64_t buildings_production, int boost, float colonies_bonus) {
    const int64_t boosted = buildings_production * static_cast<int64_t>(boost);
    return static_cast<float>(boosted) * (1.0F + colonies_bonus);
}

int64_t StorageCapacity(int64_t storage_time_s, float dps, float colonies_storage_bonus) {
    // The floor of 1 keeps room in a planet without production: 600 s at dps 0 and no bonus still
    // hold 600.
    const float capacity =
        static_cast<float>(storage_time_s) * std::max(dps, 1.0F) * (1.0F + colonies_storage_bonus);
    return TruncateToInt64(static_cast<double>(capacity));
}

int64_t AccrueStorage(int64_t storage, double elapsed_s, float dps, int64_t capacity) {
    const int64_t gain = elapsed_s > 0.0 ? TruncateToInt64(elapsed_s * static_cast<double>(dps)) : 0;
    // Storage 550 plus 10 s at 8 per second makes 630, cut to a capacity of 600.
    const int64_t accrued = std::min(SaturatingAdd(storage, gain), capacity);
    return std::max<int64_t>(accrued, 0);
}

}  // namespace starhold::economy
