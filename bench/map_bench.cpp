// The map's event-driven rank update and the once-per-second unit tick over the whole galaxy.
#include <benchmark/benchmark.h>

#include "game/map/planet_base.h"
#include "game/map/worldmap.h"
#include "game/time/time_client.h"
#include "platform/log.h"
#include "support/game_harness.h"

namespace {

// A started game in which the player owns main planet 0 and half of its colonies (so every rank rule runs).
class StartedGame {
  public:
    StartedGame() {
        game_.http.SetFallback(testing_support::FakeReply::Text(testing_support::kServerTime));
        game_.BootUntilStarted();
        starhold::Worldmap::GetBaseByID(0)->SetOwner(-1);
        for (int id = 5; id < 17; ++id) {
            starhold::Worldmap::GetBaseByID(id)->SetOwner(-1);
        }
    }
    testing_support::GameHarness& Game() { return game_; }

  private:
    testing_support::GameHarness game_;
};

void BM_UpdateAllRanks(benchmark::State& state) {
    StartedGame started;
    // The rank update logs two lines; keep the capped log out of the measurement.
    for (auto _ : state) {
        starhold::Worldmap::Instance->UpdateAllRanks();
        state.PauseTiming();
        started.Game().engine.Log().TakeNew();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_UpdateAllRanks);

void BM_GenerateUnitsSweep(benchmark::State& state) {
    StartedGame started;
    starhold::Worldmap::Instance->UpdateAllRanks();
    for (auto _ : state) {
        starhold::Worldmap::Instance->GenerateUnitsOfAll(starhold::TimeClient::GetCurrentTime());
    }
    state.counters["bases"] = static_cast<double>(starhold::Worldmap::allObjectsUnsorted.size());
}
BENCHMARK(BM_GenerateUnitsSweep);

}  // namespace
