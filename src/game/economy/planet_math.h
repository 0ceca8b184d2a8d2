// The economy's arithmetic: building prices, production, storage capacity and accrual. Each value is
// computed in single precision (the accrual's product in double) and truncated toward zero into 64 bits.
#pragma once

#include <cstdint>
#include <vector>

namespace starhold::economy {

// Toward zero; values beyond the 64-bit range saturate and NaN gives 0, so a damaged record cannot overflow.
int64_t TruncateToInt64(double value);
// a + b, held at the ends of the 64-bit range.
int64_t SaturatingAdd(int64_t a, int64_t b);
// base ^ exponent taken in double and rounded to single precision.
float PowSingle(float base, float exponent);

// Price of the next building of a kind when `count` of it stand: base × mult ^ count.
int64_t BuildingPrice(int64_t base_price, float price_mult, int count);
// Σ per_building[k] × counts[k] over the kinds both name, wrapping in 32 bits like the stored totals.
int64_t BuildingsProduction(const std::vector<int>& per_building, const std::vector<int>& counts);
// Production per second: (float)(buildings × boost) × (1 + colonies_bonus).
float Production(int64_t buildings_production, int boost, float colonies_bonus);
// Capacity: storage time (s) × max(dps, 1) × (1 + colonies_storage_bonus).
int64_t StorageCapacity(int64_t storage_time_s, float dps, float colonies_storage_bonus);
// The storage after `elapsed_s` of production: storage + (int64)(elapsed × dps), at most `capacity`, at
// least 0. A negative elapsed time (a clock that went back) gains nothing; only the capacity still applies.
int64_t AccrueStorage(int64_t storage, double elapsed_s, float dps, int64_t capacity);

}  // namespace starhold::economy
