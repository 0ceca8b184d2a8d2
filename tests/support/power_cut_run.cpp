// The recorded run of saves and the check of every disk a power cut during it leaves.
#include "support/power_cut_run.h"

#include <sqlite3.h>

#include <unistd.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <random>

#include "engine/json/rapidjson_codec.h"
#include "engine/prefs/sqlite_preference_store.h"
#include "game/save/game_save_data.h"
#include "game/save/player.h"
#include "game/save/profile_text.h"

namespace test_support {

namespace fs = std::filesystem;

namespace {

// Records the disk operations of a series of saves, then rebuilds the disk as a power cut at
// random points would leave it and opens the store on each result. RecordSaves numbers its saves,
// and the text of save n sits at profiles[n], with the starting state at 0. CheckPowerCuts looks
// up the text it reads back in that list and compares its number with the last save acknowledged
// before the cut. Both functions empty the folder they work in.
constexpr const char* kProfileKey = "default_user_id";

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A first-version store holding `profile`, as the game before checksums left it.
void WriteFirstVersion(const fs::path& file, const std::string& profile) {
    // Opened through SQLite's default VFS and before recording starts, so these writes are part of
    // the starting disk and not of the run.
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(db,
                 "PRAGMA page_size=16384; PRAGMA journal_mode=WAL;"
                 "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value);"
                 "INSERT INTO prefs VALUES ('curPlanetId', 0, 1); PRAGMA user_version=1",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO prefs VALUES (?1, 2, ?2)", -1, &insert, nullptr);
    sqlite3_bind_text(insert, 1, kProfileKey, -1, SQLITE_STATIC);
    sqlite3_bind_text(insert, 2, profile.data(), static_cast<int>(profile.size()), SQLITE_STATIC);
    sqlite3_step(insert);
    // The statement must be finalized first, as sqlite3_close refuses to close a connection that
    // still has one.
    sqlite3_finalize(insert);
    sqlite3_close(db);
}

engine::SqliteStoreOptions RunOptions() {
    engine::SqliteStoreOptions options;
    options.vfs = PowerCutVfsName();
    // Checkpoints on the saving thread, often: the cuts also fall inside copies of the logs into the files.
    options.checkpoint_mode = engine::CheckpointMode::AtFlush;
    // 256 * 1024 is 262144 bytes of log.
    options.checkpoint_wal_bytes = 256 * 1024;
    return options;
}

}  // namespace

// `profile` must be a text that ProfileFromText can read, because its data is changed and written
// out again for every save.
RecordedRun RecordSaves(const fs::path& folder, RunStart start, int saves, const std::string& profile) {
    RecordedRun run;
    fs::remove_all(folder);
    fs::create_directories(folder);
    engine::RapidJsonCodec codec;
    std::unique_ptr<starhold::GameSaveData::AllData> data =
        starhold::GameSaveData::ProfileFromText(profile, codec).data;
    auto text_of = [&](int save) {
        // The number makes each text different: save 3 holds 1003. Without that, a text read back
        // could not be traced to one save.
        data->cur_g = 1000 + save;
        return starhold::GameSaveData::ProfileToText(*data, codec);
    };
    const fs::path file = engine::SqlitePreferenceStore::FileIn(folder);
    // Index 0 is the state before any save: the old store's profile, or an empty text for a new
    // folder.
    run.profiles.push_back(start == RunStart::FirstVersion ? text_of(0) : std::string());
    if (start == RunStart::FirstVersion) {
        WriteFirstVersion(file, run.profiles[0]);
        // Every file in the folder is kept, not just the database, since SQLite may have others
        // beside it.
        for (const auto& entry : fs::directory_iterator(folder)) {
            run.before.emplace(entry.path().filename().string(), ReadFile(entry.path()));
        }
    }
    StartRecording(folder);
    {
        // The store lives in its own block so that it closes before StopRecording, and what it
        // writes on closing is recorded too.
        engine::SqlitePreferenceStore store(file, RunOptions());
        for (int save = 1; save <= saves; ++save) {
            run.profiles.push_back(text_of(save));
            store.SetString(kProfileKey, run.profiles.back());
            store.SetInt("curPlanetId", save % 5);
            // A save whose Flush fails stays in profiles but is not acknowledged, so the check
            // doesn't demand it.
            if (store.Flush()) {
                RecordAcknowledged(save);
            }
        }
    }
    run.ops = StopRecording();
    return run;
}

void WriteDisk(const fs::path& folder, const std::map<std::string, std::string>& disk) {
    // Files left from the previous image, such as a log, would otherwise mix with this one.
    fs::remove_all(folder);
    fs::create_directories(folder);
    for (const auto& [name, bytes] : disk) {
        std::ofstream(folder / name, std::ios::binary)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
}

PowerCutReport CheckPowerCuts(const RecordedRun& run, int images, unsigned seed) {
    PowerCutReport report;
    // One generator drives both the cut points and DiskAfterCut, so a fixed seed repeats the same
    // sequence of draws.
    std::mt19937 random(seed);
    engine::RapidJsonCodec codec;
    // The process id keeps test processes that run at the same time out of each other's folder.
    const fs::path folder = fs::temp_directory_path() / ("starhold-power-cut-" + std::to_string(getpid()));
    constexpr CutKind kKinds[] = {CutKind::SyncedOnly, CutKind::All, CutKind::Prefix, CutKind::Subset};
    for (int image = 0; image < images; ++image) {
        // Both ends are included: 0 cuts before the first operation, and ops.size() after the
        // last.
        const size_t cut = std::uniform_int_distribution<size_t>(0, run.ops.size())(random);
        // The kinds take turns, so image 5 gets index 1, CutKind::All. Four images in a row cover
        // all four.
        const CutKind kind = kKinds[static_cast<size_t>(image) % 4];
        const std::map<std::string, std::string> disk = DiskAfterCut(run.ops, cut, kind, random, run.before);
        WriteDisk(folder, disk);
        const int acknowledged = AcknowledgedBefore(run.ops, cut);
        ++report.images;

        // Declared inside the loop, so it is closed before the next WriteDisk empties the folder.
        engine::SqlitePreferenceStore store(engine::SqlitePreferenceStore::FileIn(folder));
        std::string problem;
        // Damage that the store repaired or moved aside counts as well: a power cut should leave
        // nothing to mend.
        if (!store.IsPersistent() || !store.MovedAsidePath().empty() || !store.TakeRepairs().empty()) {
            ++report.corrupt;
            problem = "the store found damage";
        }
        const std::string profile = store.GetString(kProfileKey);
        // -1 means that the text equals none of the saves, which is below any acknowledged number
        // and so counts as lost.
        int found = -1;
        for (size_t n = 0; n < run.profiles.size(); ++n) {
            found = run.profiles[n] == profile ? static_cast<int>(n) : found;
        }
        // A newer save than the acknowledged one is fine, as it can reach the disk before Flush
        // returns. With save 4 acknowledged, 4 or 5 passes and 3 is a loss.
        if (found < acknowledged) {
            ++report.lost;
            problem += problem.empty() ? "" : "; ";
            problem += "save " + std::to_string(acknowledged) + " was acknowledged, the store holds " +
                       (found < 0 ? std::string("another text") : "save " + std::to_string(found));
        }
        // An empty profile is accepted only while no save has been acknowledged. This check is
        // separate from the two above, so one image can raise several counters.
        if (!profile.empty() || acknowledged > 0) {
            auto read = starhold::GameSaveData::ProfileFromText(profile, codec);
            if (read.data == nullptr || read.data->valid != 1) {
                ++report.not_started;
                problem += problem.empty() ? "" : "; ";
                problem += "the profile does not read";
            }
        }
        // Only the first bad image is described, with its cut and kind; later ones show up in the
        // counters alone.
        if (!problem.empty() && report.first_problem.empty()) {
            report.first_problem = "cut " + std::to_string(cut) + " of " + std::to_string(run.ops.size()) +
                                   " (kind " + std::to_string(static_cast<int>(kind)) + "): " + problem;
        }
    }
    fs::remove_all(folder);
    return report;
}

}  // namespace test_support
