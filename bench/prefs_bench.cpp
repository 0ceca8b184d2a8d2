// Cost of saving the profile: the SQLite store's SetString + Flush against a plain write + fsync.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include "engine/prefs/sqlite_preference_store.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kRounds = 3000;  // ~70 checkpoints of a 4 MiB log at ~100 KB of log per save

// A folder on the same disk as the store would be: $STARHOLD_BENCH_DIR, or the system temp folder.
class BenchDir {
  public:
    BenchDir() {
        const char* base = std::getenv("STARHOLD_BENCH_DIR");
        std::string pattern =
            ((base != nullptr ? fs::path(base) : fs::temp_directory_path()) / "prefs-bench-XXXXXX");
        if (mkdtemp(pattern.data()) != nullptr) {
            path_ = pattern;
        }
    }
    ~BenchDir() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    const fs::path& Path() const { return path_; }

  private:
    fs::path path_;
};

// A profile-like JSON text of about 60 KB whose numbers change each round, as real saves do.
std::string ProfileText(int round) {
    std::string text =
        "{\"gameplay\":{\"str\":\"1.02:03:04.5000000\",\"oldstr\":\"0\"},\"cur_g\":" + std::to_string(round) +
        ",\"planets\":[";
    for (int id = 0; text.size() < 60 * 1024; ++id) {
        text += "{\"id\":" + std::to_string(id) + ",\"owner\":" + std::to_string((id * 7 + round) % 30) +
                ",\"units\":" + std::to_string(id * 131 + round) +
                ",\"unit_level\":3,\"unit_id\":1002,\"update\":{\"str\":" +
                std::to_string(133000000000000000LL + round) +
                "},\"rebels\":0,\"protein\":12,\"buildings\":[0,0,0,0,0,0],\"terras\":[-1,-1,-1,-1,-1],"
                "\"capture_prize\":0,\"renamed\":\"\"},";
    }
    text.back() = ']';
    return text + ",\"valid\":1}";
}

struct Percentiles {
    double p50_us;
    double p99_us;
    double max_us;
};

Percentiles Summarise(std::vector<double> micros) {
    std::sort(micros.begin(), micros.end());
    auto at = [&](double q) {
        return micros[static_cast<size_t>(q * static_cast<double>(micros.size() - 1))];
    };
    return {at(0.5), at(0.99), micros.back()};
}

void Report(benchmark::State& state, const char* prefix, const Percentiles& p) {
    state.counters[std::string(prefix) + "p50_us"] = p.p50_us;
    state.counters[std::string(prefix) + "p99_us"] = p.p99_us;
    state.counters[std::string(prefix) + "max_us"] = p.max_us;
}

class PlainFile {
  public:
    explicit PlainFile(const fs::path& file) : fd_(open(file.c_str(), O_WRONLY | O_CREAT, 0644)) {}
    ~PlainFile() { close(fd_); }
    // Overwrites the file's start and waits for the disk, the least a durable save can cost.
    bool Save(const std::string& bytes) const {
        return pwrite(fd_, bytes.data(), bytes.size(), 0) == static_cast<ssize_t>(bytes.size()) &&
               fsync(fd_) == 0;
    }

  private:
    int fd_;
};

std::vector<std::string> Profiles() {
    std::vector<std::string> profiles;
    for (int i = 0; i < 16; ++i) {
        profiles.push_back(ProfileText(i));
    }
    return profiles;
}

// Store and plain saves alternate, so both see the same disk weather; the ratio compares medians.
void BM_ProfileSaveVsPlainFsync(benchmark::State& state) {
    const auto mode = static_cast<engine::CheckpointMode>(state.range(0));
    const auto profiles = Profiles();
    BenchDir dir;
    engine::SqliteStoreOptions options;
    options.checkpoint_mode = mode;
    options.checkpoint_wal_bytes = state.range(1);
    options.keep_copies = state.range(3) != 0;
    const auto gap = std::chrono::milliseconds(state.range(2));
    engine::SqlitePreferenceStore store(engine::SqlitePreferenceStore::FileIn(dir.Path()), options);
    PlainFile plain(dir.Path() / "plain.json");
    std::vector<double> store_us;
    std::vector<double> plain_us;
    int round = 0;
    for (auto _ : state) {
        const std::string& profile = profiles[static_cast<size_t>(round) % profiles.size()];
        const auto t0 = Clock::now();
        store.SetString("default_user_id", profile);
        store.SetInt("curPlanetId", round % 5);
        if (!store.Flush()) {
            state.SkipWithError("store flush failed");
            break;
        }
        const auto t1 = Clock::now();
        if (!plain.Save(profile)) {
            state.SkipWithError("plain write failed");
            break;
        }
        const auto t2 = Clock::now();
        if (gap.count() > 0) {
            std::this_thread::sleep_for(gap);  // idle time between saves, as in play; not measured
        }
        store_us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
        plain_us.push_back(std::chrono::duration<double, std::micro>(t2 - t1).count());
        ++round;
    }
    if (store_us.empty()) {
        return;
    }
    const Percentiles s = Summarise(store_us);
    const Percentiles p = Summarise(plain_us);
    Report(state, "store_", s);
    Report(state, "plain_", p);
    state.counters["ratio_p50"] = s.p50_us / p.p50_us;
    state.counters["ratio_p99"] = s.p99_us / p.p99_us;
    const char* labels[] = {"background checkpoint", "checkpoint at flush", "checkpoint in commit"};
    state.SetLabel(std::string(labels[static_cast<int>(mode)]) +
                   (options.keep_copies ? ", copies" : ", no copies"));
}
constexpr int kBackground = static_cast<int>(engine::CheckpointMode::Background);
constexpr int kAtFlush = static_cast<int>(engine::CheckpointMode::AtFlush);
constexpr int kInCommit = static_cast<int>(engine::CheckpointMode::InCommit);
constexpr int kLogBytes = 4 * 1024 * 1024;
// Args: checkpoint mode, log size that triggers a checkpoint, idle milliseconds between saves, copies kept
// (the second file written after each commit; 0 shows what it costs).
BENCHMARK(BM_ProfileSaveVsPlainFsync)
    ->ArgNames({"mode", "log_bytes", "gap_ms", "copies"})
    ->Args({kBackground, kLogBytes, 0, 1})
    ->Args({kAtFlush, kLogBytes, 0, 1})
    ->Args({kInCommit, kLogBytes, 0, 1})
    ->Args({kBackground, kLogBytes, 5, 1})
    ->Args({kAtFlush, kLogBytes, 5, 1})
    ->Args({kInCommit, kLogBytes, 5, 1})
    ->Args({kBackground, kLogBytes, 0, 0})
    ->Args({kBackground, kLogBytes, 5, 0})
    ->Iterations(kRounds)
    ->Unit(benchmark::kMicrosecond);

// What a checkpoint of a full 4 MiB log costs: the delay SQLite's automatic checkpoint adds to the one
// save that crosses the size, and that the background helper takes off the main thread.
void BM_CheckpointOfFullLog(benchmark::State& state) {
    const auto profiles = Profiles();
    BenchDir dir;
    const auto file = engine::SqlitePreferenceStore::FileIn(dir.Path());
    engine::SqliteStoreOptions options;
    options.checkpoint_wal_bytes = 0;  // only this benchmark checkpoints
    engine::SqlitePreferenceStore store(file, options);
    sqlite3* checkpointer = nullptr;
    sqlite3_open(file.c_str(), &checkpointer);
    sqlite3_exec(checkpointer, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        while (store.WalBytes() < 4 * 1024 * 1024) {
            store.SetString("default_user_id", profiles[static_cast<size_t>(round++) % profiles.size()]);
            store.Flush();
        }
        state.ResumeTiming();
        int log_frames = 0;
        int copied_frames = 0;
        sqlite3_wal_checkpoint_v2(checkpointer, nullptr, SQLITE_CHECKPOINT_PASSIVE, &log_frames,
                                  &copied_frames);
        state.PauseTiming();
        if (log_frames != copied_frames) {
            state.SkipWithError("checkpoint incomplete");
        }
        store.SetString("default_user_id", profiles[static_cast<size_t>(round++) % profiles.size()]);
        store.Flush();  // restarts the log from the beginning
        state.ResumeTiming();
    }
    sqlite3_close(checkpointer);
}
BENCHMARK(BM_CheckpointOfFullLog)->Iterations(30)->Unit(benchmark::kMicrosecond);

// Opening a store that holds a 60 KB profile (start-up cost: open, checks and loading the cache).
void BM_OpenStoreWithProfile(benchmark::State& state) {
    BenchDir dir;
    const auto file = engine::SqlitePreferenceStore::FileIn(dir.Path());
    {
        engine::SqlitePreferenceStore store(file);
        store.SetString("default_user_id", ProfileText(1));
        for (int i = 0; i < 50; ++i) {
            store.SetInt("rsWar" + std::to_string(i), i);
        }
    }
    for (auto _ : state) {
        engine::SqlitePreferenceStore store(file);
        benchmark::DoNotOptimize(store.GetString("default_user_id").size());
    }
}
BENCHMARK(BM_OpenStoreWithProfile)->Unit(benchmark::kMicrosecond);

}  // namespace
