// Power cuts during saves, at scale: 10,000 disks that cuts during runs of 40 saves leave, each opened by the
// SQLite store; the counters report the stores found damaged, the acknowledged saves lost and the profiles
// the game could not start on (all should be 0), and the time per disk.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <iostream>
#include <string>

#include "engine/log/memory_log.h"
#include "platform/services.h"
#include "support/game_harness.h"
#include "support/power_cut_run.h"

namespace {

void BM_PowerCutsDuringSaves(benchmark::State& state) {
    std::string profile;
    {
        testing_support::GameHarness game;
        game.http.SetFallback(testing_support::FakeReply::Text(testing_support::kServerTime));
        game.BootUntilStarted();
        profile = game.prefs->GetString("default_user_id");
    }
    engine::MemoryLog log;
    platform::Install({.log = &log});
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("starhold-power-cut-run-" + std::to_string(getpid()));
    const int images = static_cast<int>(state.range(0));
    test_support::PowerCutReport total;
    for (auto _ : state) {
        unsigned seed = 1;
        for (const test_support::RunStart start :
             {test_support::RunStart::Empty, test_support::RunStart::FirstVersion}) {
            const test_support::RecordedRun run = test_support::RecordSaves(folder, start, 40, profile);
            const test_support::PowerCutReport report = test_support::CheckPowerCuts(run, images / 2, seed++);
            total.images += report.images;
            total.corrupt += report.corrupt;
            total.lost += report.lost;
            total.not_started += report.not_started;
            if (total.first_problem.empty()) {
                total.first_problem = report.first_problem;
            }
        }
    }
    std::filesystem::remove_all(folder);
    platform::Install({});
    state.counters["disks"] = total.images;
    state.counters["corrupt"] = total.corrupt;
    state.counters["lost"] = total.lost;
    state.counters["not_started"] = total.not_started;
    state.counters["per_disk"] =
        benchmark::Counter(total.images, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    if (!total.first_problem.empty()) {
        std::cerr << "first problem: " << total.first_problem << "\n";
    }
}
BENCHMARK(BM_PowerCutsDuringSaves)->Arg(10000)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
