// Cost of making the sounds: the whole clip bank (on all cores and on one), the music alone, and the
// one-shots the game can play first.
#include <benchmark/benchmark.h>

#include "engine/audio/clip_bank.h"

namespace {

void BM_ClipBank(benchmark::State& state) {
    for (auto _ : state) {
        auto bank = engine::ClipBank::Synthesize(static_cast<unsigned>(state.range(0)));
        benchmark::DoNotOptimize(bank.Clips().data());
    }
}
// 0: every core of the machine.
BENCHMARK(BM_ClipBank)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Argument: the music track (0 the galaxy map, 1 the planet view).
void BM_Music(benchmark::State& state) {
    const auto* info = engine::FindClip(state.range(0) == 0 ? engine::kMusicTrack0 : engine::kMusicTrack1);
    for (auto _ : state) {
        auto samples = info->synthesize();
        benchmark::DoNotOptimize(samples.data());
    }
}
BENCHMARK(BM_Music)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_AllOneShots(benchmark::State& state) {
    for (auto _ : state) {
        for (const auto& info : engine::ClipTable()) {
            if (info.kind == engine::ClipKind::OneShot) {
                auto samples = info.synthesize();
                benchmark::DoNotOptimize(samples.data());
            }
        }
    }
}
BENCHMARK(BM_AllOneShots)->Unit(benchmark::kMillisecond);

}  // namespace
