// The SQLite store on disk when its values or files are damaged or lost: each value checked by its checksum,
// rows that do not read kept aside, values brought back from their copies, the first version's files upgraded
// and an earlier version's half-made file taken as new.
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/log/memory_log.h"
#include "engine/prefs/raw_sqlite.h"
#include "engine/prefs/sqlite_preference_store.h"
#include "engine/prefs/temp_dir.h"
#include "platform/services.h"

namespace {

namespace fs = std::filesystem;
using engine::SqlitePreferenceStore;
using Kind = platform::StoreRepair::Kind;
using test_support::ProfileText;
using test_support::RawQuery;

const char* const kSuffixes[] = {"", "-wal", "-shm"};

class StoreRepairTest : public ::testing::Test {
  protected:
    void SetUp() override { platform::Install({.log = &log_}); }
    void TearDown() override { platform::Install({}); }

    fs::path File() const { return SqlitePreferenceStore::FileIn(dir_.Path() / "data"); }
    fs::path Copies() const { return SqlitePreferenceStore::CopiesFileOf(File()); }
    void RemoveCopies() const {
        for (const char* suffix : kSuffixes) {
            fs::remove(Copies().string() + suffix);
        }
    }
    // A store with a profile saved three times (so it has copies) and a setting.
    void SaveProfile(const std::string& last) {
        SqlitePreferenceStore store(File());
        for (int round = 0; round < 2; ++round) {
            store.SetString("profile", ProfileText(20000, round));
            ASSERT_TRUE(store.Flush());
        }
        store.SetString("profile", last);
        store.SetInt("curPlanetId", 2);
        ASSERT_TRUE(store.Flush());
    }
    int ErrorCount() const {
        int errors = 0;
        for (const auto& line : log_.Lines()) {
            errors += line.level == platform::LogLevel::Error ? 1 : 0;
        }
        return errors;
    }

    engine::MemoryLog log_;
    test_support::ScratchDir dir_;
};

struct RowDamage {
    const char* name;
    const char* sql;  // changes the profile's row in the store file, as a damaged disk or a hand edit would
};

class DamagedValueTest : public StoreRepairTest, public ::testing::WithParamInterface<RowDamage> {};

// A row that does not read is never written over: it goes to damaged_rows as it was, and the newest good copy
// of its value takes its place. Without copies the key reads as missing and the store says so.
TEST_P(DamagedValueTest, IsKeptAsideAndItsNewestCopyTakesItsPlace) {
    const std::string profile = ProfileText(60000, 9);
    for (const bool copies_kept : {true, false}) {
        SCOPED_TRACE(copies_kept ? "copies kept" : "no copies");
        fs::remove_all(dir_.Path() / "data");
        SaveProfile(profile);
        RawQuery(File(), GetParam().sql);
        const std::string damaged = RawQuery(
            File(),
            "SELECT quote(type) || ' ' || hex(value) || ' ' || quote(sum) FROM prefs WHERE key = 'profile'");
        if (!copies_kept) {
            RemoveCopies();
        }
        log_.Clear();
        {
            SqlitePreferenceStore store(File());
            EXPECT_TRUE(store.MovedAsidePath().empty()) << "only the value is damaged, not the file";
            EXPECT_EQ(store.GetString("profile"), copies_kept ? profile : "");
            EXPECT_EQ(store.GetInt("curPlanetId"), 2);
            const std::vector<platform::StoreRepair> repairs = store.TakeRepairs();
            ASSERT_EQ(repairs.size(), 1U);
            EXPECT_EQ(repairs[0].kind, copies_kept ? Kind::ValueRestored : Kind::ValueKeptAside);
            EXPECT_EQ(repairs[0].key, "profile");
            EXPECT_EQ(repairs[0].saved_at > 0, copies_kept);
            EXPECT_TRUE(log_.Contains("Preferences: the value of 'profile' in '" + File().string() +
                                      "' does not read"));
            // The game goes on saving under the same key; the row kept aside stays as it was.
            store.SetString("profile", "a new game");
            ASSERT_TRUE(store.Flush());
        }
        EXPECT_EQ(RawQuery(File(),
                           "SELECT quote(type) || ' ' || hex(value) || ' ' || quote(sum) FROM damaged_rows "
                           "WHERE key = 'profile'"),
                  damaged);
        SqlitePreferenceStore reopened(File());
        EXPECT_EQ(reopened.GetString("profile"), "a new game");
        EXPECT_TRUE(reopened.TakeRepairs().empty()) << "found once";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Damages, DamagedValueTest,
    ::testing::Values(RowDamage{"TypeTag0", "UPDATE prefs SET type = 0 WHERE key = 'profile'"},
                      RowDamage{"TypeTag3", "UPDATE prefs SET type = 3 WHERE key = 'profile'"},
                      RowDamage{"TypeTag99", "UPDATE prefs SET type = 99 WHERE key = 'profile'"},
                      RowDamage{
                          "TextEdited",
                          "UPDATE prefs SET value = replace(value, '\"units\":12345', '\"units\":92345') "
                          "WHERE key = 'profile'"},
                      RowDamage{"StoredAsNumber", "UPDATE prefs SET value = 7 WHERE key = 'profile'"},
                      RowDamage{"ChecksumChanged", "UPDATE prefs SET sum = sum + 1 WHERE key = 'profile'"},
                      RowDamage{"ChecksumMissing", "UPDATE prefs SET sum = NULL WHERE key = 'profile'"}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// Bit rot in the profile's bytes inside the store file: every one of 120 single-bit flips spread over the
// text is found (by the checksum, or by SQLite when it hits the file's structure) and the profile reads as
// saved.
TEST_F(StoreRepairTest, EverySingleBitFlipInTheProfileIsFoundAndTheSavedProfileComesBack) {
    const std::string profile = ProfileText(60000, 4);
    SaveProfile(profile);
    const std::string pristine = test_support::ReadBytes(File());
    ASSERT_FALSE(fs::exists(File().string() + "-wal")) << "a clean close leaves every value in the file";
    const std::string copies = test_support::ReadBytes(Copies());

    constexpr int kFlips = 120;
    int silently_changed = 0;
    int not_told = 0;
    for (int flip = 0; flip < kFlips; ++flip) {
        // A window of the text unique in the file (the text counts up), found again on whatever page holds
        // it.
        const size_t in_text = (profile.size() - 32) * static_cast<size_t>(flip) / kFlips;
        const size_t at = pristine.find(profile.substr(in_text, 24));
        ASSERT_NE(at, std::string::npos) << flip;
        std::string bytes = pristine;
        bytes[at] = static_cast<char>(bytes[at] ^ (1 << (flip % 8)));

        test_support::ScratchDir dir;
        const fs::path file = SqlitePreferenceStore::FileIn(dir.Path());
        test_support::WriteBytes(file, bytes);
        test_support::WriteBytes(SqlitePreferenceStore::CopiesFileOf(file), copies);
        SqlitePreferenceStore store(file);
        silently_changed += store.GetString("profile") != profile ? 1 : 0;
        not_told += store.TakeRepairs().empty() ? 1 : 0;
        EXPECT_EQ(store.GetInt("curPlanetId"), 2) << flip;
    }
    EXPECT_EQ(silently_changed, 0) << "of " << kFlips << " flips";
    EXPECT_EQ(not_told, 0) << "of " << kFlips << " flips";
}

// Runs `body` in a child process that must end with std::_Exit(0); true when it did.
bool InChild(const std::function<void()>& body) {
    const pid_t child = fork();
    if (child == 0) {
        body();
        std::_Exit(1);
    }
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

struct FileLoss {
    const char* name;
    std::function<void(const fs::path&)> lose;  // what happens to the store file after the process died
    bool moved_aside;                           // the remains go aside (a log without its file)
};
// Without copies a file deleted with its log looks like a first start, and a file without its log like an
// older one: only a log without its file tells of a loss.

class LostFileTest : public StoreRepairTest, public ::testing::WithParamInterface<FileLoss> {};

// The saves of a process that died live only in the store's log. Whatever is lost of the file, every
// acknowledged save comes back from the copies, what remains is kept aside, and the store says so; without
// copies the remains are kept aside all the same and a fresh store begins.
TEST_P(LostFileTest, NothingAcknowledgedIsLostAndTheRemainsAreKeptAside) {
    const std::string last = ProfileText(60000, 3);
    for (const bool copies_kept : {true, false}) {
        SCOPED_TRACE(copies_kept ? "copies kept" : "no copies");
        fs::remove_all(dir_.Path() / "data");
        ASSERT_TRUE(InChild([&] {
            engine::SqliteStoreOptions options;
            options.checkpoint_wal_bytes = 0;  // the saves stay in the log
            SqlitePreferenceStore store(File(), options);
            store.SetString("profile", ProfileText(60000, 2));
            bool ok = store.Flush();
            store.SetString("profile", last);
            store.SetInt("curPlanetId", 4);
            ok = ok && store.Flush();
            store.SetInt("unflushed", 1);
            std::_Exit(ok ? 0 : 1);  // dies without closing: no checkpoint, no final commit
        }));
        const std::string log = test_support::ReadBytes(File().string() + "-wal");
        ASSERT_GT(log.size(), 60000U);
        GetParam().lose(File());
        if (!copies_kept) {
            RemoveCopies();
        }
        log_.Clear();

        SqlitePreferenceStore store(File());
        EXPECT_TRUE(store.IsPersistent());
        EXPECT_EQ(store.GetString("profile"), copies_kept ? last : "");
        EXPECT_EQ(store.GetInt("curPlanetId", -1), copies_kept ? 4 : -1);
        EXPECT_FALSE(store.HasKey("unflushed"));
        const std::vector<platform::StoreRepair> repairs = store.TakeRepairs();
        if (!copies_kept && !GetParam().moved_aside) {
            EXPECT_TRUE(repairs.empty());
            continue;
        }
        ASSERT_FALSE(repairs.empty()) << "the store says what it did";
        bool profile_restored = false;
        for (const platform::StoreRepair& repair : repairs) {
            profile_restored |=
                repair.kind == Kind::ValueRestored && repair.key == "profile" && repair.saved_at > 0;
        }
        EXPECT_EQ(profile_restored, copies_kept);
        if (!copies_kept) {
            EXPECT_EQ(repairs.back().kind, Kind::FileKeptAside);
        }
        const fs::path aside(File().string() + ".damaged-1");
        EXPECT_EQ(store.MovedAsidePath(), GetParam().moved_aside ? aside : fs::path());
        if (GetParam().moved_aside) {
            EXPECT_EQ(test_support::ReadBytes(aside.string() + "-wal"), log) << "the log kept byte for byte";
        }
        EXPECT_GT(ErrorCount(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Losses, LostFileTest,
    ::testing::Values(
        FileLoss{"EmptiedBesideItsLog", [](const fs::path& f) { fs::resize_file(f, 0); }, true},
        FileLoss{"OneByteBesideItsLog", [](const fs::path& f) { test_support::WriteBytes(f, "S"); }, true},
        FileLoss{"DeletedBesideItsLog", [](const fs::path& f) { fs::remove(f); }, true},
        FileLoss{"DeletedWithItsLog",
                 [](const fs::path& f) {
                     for (const char* suffix : kSuffixes) {
                         fs::remove(f.string() + suffix);
                     }
                 },
                 false},
        // The file is then older than its copies: the newer copies take the place of its values.
        FileLoss{"LogDeleted",
                 [](const fs::path& f) {
                     fs::remove(f.string() + "-wal");
                     fs::remove(f.string() + "-shm");
                 },
                 false}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// A store of the first version (no checksums) opens with every value, gets its checksums and its copies, and
// keeps aside the rows that do not read. An earlier version's file that stopped between making its table and
// marking its version is taken as new, not as damaged.
TEST_F(StoreRepairTest, FilesOfEarlierVersionsOpenWithoutLosingAValue) {
    fs::create_directories(File().parent_path());
    RawQuery(File(),
             "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value);"
             "INSERT INTO prefs VALUES ('curPlanetId', 0, 3), ('volume', 1, 0.5), ('nan', 1, NULL), "
             "('profile', 2, '{\"cur_g\":12}'), ('bad tag', 99, 'text'), ('bad kind', 0, 'text');"
             "PRAGMA user_version=1");
    {
        SqlitePreferenceStore store(File());
        EXPECT_TRUE(store.MovedAsidePath().empty());
        EXPECT_EQ(store.GetInt("curPlanetId"), 3);
        EXPECT_EQ(store.GetFloat("volume"), 0.5F);
        EXPECT_TRUE(store.HasKey("nan"));
        EXPECT_EQ(store.GetString("profile"), "{\"cur_g\":12}");
        ASSERT_EQ(store.Copies("profile").size(), 1U) << "the copies begin with what the file holds";
        std::vector<std::string> kept_aside;
        for (const platform::StoreRepair& repair : store.TakeRepairs()) {
            EXPECT_EQ(repair.kind, Kind::ValueKeptAside);
            kept_aside.push_back(repair.key);
        }
        std::sort(kept_aside.begin(), kept_aside.end());
        EXPECT_EQ(kept_aside, (std::vector<std::string>{"bad kind", "bad tag"}));
    }
    EXPECT_EQ(RawQuery(File(), "PRAGMA user_version"), "2");
    EXPECT_EQ(RawQuery(File(), "SELECT count(*) FROM prefs WHERE sum IS NULL"), "0");
    EXPECT_EQ(RawQuery(File(),
                       "SELECT group_concat(row, ',') FROM (SELECT key || '=' || value AS row FROM "
                       "damaged_rows ORDER BY key)"),
              "bad kind=text,bad tag=text");
    log_.Clear();
    {
        SqlitePreferenceStore reopened(File());
        EXPECT_EQ(reopened.GetString("profile"), "{\"cur_g\":12}");
        EXPECT_TRUE(reopened.TakeRepairs().empty());
    }
    EXPECT_EQ(ErrorCount(), 0);

    fs::remove_all(File().parent_path());
    fs::create_directories(File().parent_path());
    RawQuery(File(), "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)");
    SqlitePreferenceStore half_made(File());
    EXPECT_TRUE(half_made.IsPersistent());
    EXPECT_TRUE(half_made.MovedAsidePath().empty());
    EXPECT_TRUE(half_made.TakeRepairs().empty());
    EXPECT_EQ(RawQuery(File(), "PRAGMA user_version"), "2");
    EXPECT_EQ(ErrorCount(), 0);
}

}  // namespace
