// Storage of a main planet: an hour of one-second production ticks against one accrual over the same hour
// (what a start after an hour closed computes). Both end at the same capped storage.
#include <cstdint>

#include <benchmark/benchmark.h>

#include "game/economy/planet_math.h"

namespace {

constexpr int kHourSeconds = 3600;
constexpr int64_t kStorageTimeSeconds = 600;

// Production per second of the case: 12/s (one tower on the first planet) and 2800/s (one power plant).
float CaseDps(const benchmark::State& state) {
    return static_cast<float>(state.range(0));
}

// Each tick recomputes the capacity (production may have changed) and adds one second of production.
int64_t HourOfTicks(float dps) {
    int64_t storage = 0;
    for (int s = 0; s < kHourSeconds; ++s) {
        const int64_t capacity = starhold::economy::StorageCapacity(kStorageTimeSeconds, dps, 0.0F);
        storage = starhold::economy::AccrueStorage(storage, 1.0, dps, capacity);
        benchmark::DoNotOptimize(storage);
    }
    return storage;
}

int64_t OneAccrual(float dps) {
    const int64_t capacity = starhold::economy::StorageCapacity(kStorageTimeSeconds, dps, 0.0F);
    return starhold::economy::AccrueStorage(0, static_cast<double>(kHourSeconds), dps, capacity);
}

void BM_StorageHourOfTicks(benchmark::State& state) {
    float dps = CaseDps(state);
    int64_t storage = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(dps);
        storage = HourOfTicks(dps);
    }
    if (storage != OneAccrual(dps)) {
        state.SkipWithError("an hour of ticks and one accrual disagree");
    }
    state.counters["storage"] = static_cast<double>(storage);
}
BENCHMARK(BM_StorageHourOfTicks)->Arg(12)->Arg(2800);

void BM_StorageOneAccrual(benchmark::State& state) {
    float dps = CaseDps(state);
    int64_t storage = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(dps);
        storage = OneAccrual(dps);
        benchmark::DoNotOptimize(storage);
    }
    if (storage != HourOfTicks(dps)) {
        state.SkipWithError("one accrual and an hour of ticks disagree");
    }
    state.counters["storage"] = static_cast<double>(storage);
}
BENCHMARK(BM_StorageOneAccrual)->Arg(12)->Arg(2800);

}  // namespace
