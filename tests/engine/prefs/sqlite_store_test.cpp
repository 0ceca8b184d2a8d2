// The SQLite store on disk: durability at Flush, crashes, damaged files, disk errors and checkpoints.
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "engine/log/memory_log.h"
#include "engine/prefs/failing_vfs.h"
#include "engine/prefs/raw_sqlite.h"
#include "engine/prefs/sqlite_preference_store.h"
#include "engine/prefs/temp_dir.h"
#include "platform/services.h"

namespace {

namespace fs = std::filesystem;
using engine::SqlitePreferenceStore;
using test_support::ProfileText;
using test_support::RawQuery;

// Drives a SqlitePreferenceStore over a real file in a scratch folder and checks it from three
// sides: the store's own reads, a second store opened on the same file, and a look from outside
// through RawQuery or the raw bytes. The fixture installs a memory log as the platform's log, so a
// test can ask which errors were reported. Inner braces carry meaning here: they close one store
// before its file is damaged, locked or opened again. The parameterized fixtures reuse all of this
// and add one table of cases each.
class SqliteStoreTest : public ::testing::Test {
  protected:
    void SetUp() override { platform::Install({.log = &log_}); }
    void TearDown() override {
        // The fault switches are shared by the whole process, so a test that stops at a failed
        // ASSERT with the disk still "full" would otherwise pass the fault on to the next test.
        test_support::SetDiskFull(false);
        test_support::SetShmFull(false);
        // log_ dies with the fixture, so the platform must let go of its address first.
        platform::Install({});
    }

    fs::path File() const { return SqlitePreferenceStore::FileIn(dir_.Path() / "data"); }
    // Looks for the text inside lines of level Error only; the same words logged as a warning do
    // not count.
    bool LoggedError(const std::string& part) const {
        for (const auto& line : log_.Lines()) {
            if (line.level == platform::LogLevel::Error && line.text.find(part) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    engine::MemoryLog log_;
    test_support::ScratchDir dir_;
};

// One sync of the store's log for the commit, one of its copies' log for the copies written after it.
TEST_F(SqliteStoreTest, OpensInWalModeAndEachFlushIsOneSyncOfEachFile) {
    engine::SqliteStoreOptions options;
    options.vfs = test_support::FailingVfsName();
    options.checkpoint_wal_bytes = 0;  // no checkpoint thread syncing in parallel
    SqlitePreferenceStore store(File(), options);
    ASSERT_TRUE(store.IsPersistent());
    // WAL mode is recorded in the database file itself, so a separate plain connection sees what
    // the store chose.
    EXPECT_EQ(RawQuery(File(), "PRAGMA journal_mode"), "wal");
    EXPECT_EQ(RawQuery(SqlitePreferenceStore::CopiesFileOf(File()), "PRAGMA journal_mode"), "wal");

    store.SetString("profile", ProfileText(60000, 0));
    store.SetInt("curPlanetId", 2);
    ASSERT_TRUE(store.Flush());  // the first commit may also sync the new log's header
    for (int round = 1; round <= 3; ++round) {
        // SyncCount is a running total, so each round compares it with its own starting value.
        const int syncs_before = test_support::SyncCount();
        store.SetString("profile", ProfileText(60000, round));
        // Two keys change in each round and the count stays at one sync per log, which shows that
        // a flush puts its changes into one commit rather than one per key.
        store.SetInt("curPlanetId", round);
        ASSERT_TRUE(store.Flush());
        // synchronous=FULL: the log is synced at every commit (NORMAL would sync only at checkpoints).
        EXPECT_EQ(test_support::SyncCount() - syncs_before, 2) << "round " << round;
    }
    const int syncs_idle = test_support::SyncCount();
    EXPECT_TRUE(store.Flush());  // nothing changed: no disk work at all
    EXPECT_EQ(test_support::SyncCount(), syncs_idle);
    EXPECT_TRUE(log_.Lines().empty());
}

TEST_F(SqliteStoreTest, RefusedWalModeIsLoggedAndFlushesStayDurable) {
    engine::SqliteStoreOptions options;
    // WAL needs shared memory between connections. With a VFS that has none, SQLite stays in its
    // rollback journal mode, which it calls 'delete'.
    options.vfs = test_support::NoSharedMemoryVfsName();
    {
        SqlitePreferenceStore store(File(), options);
        EXPECT_TRUE(store.IsPersistent());
        store.SetString("profile", ProfileText(60000, 3));
        const int syncs_before = test_support::SyncCount();
        EXPECT_TRUE(store.Flush());
        // The rollback journal with FULL syncs the journal and the file: a flush is still durable.
        EXPECT_GE(test_support::SyncCount() - syncs_before, 2);
    }
    EXPECT_TRUE(LoggedError("refused WAL mode (it runs in 'delete' mode)"));
    SqlitePreferenceStore reopened(File(), options);
    // The block above closed the store, so this text can only come from the file.
    EXPECT_EQ(reopened.GetString("profile"), ProfileText(60000, 3));
    EXPECT_TRUE(reopened.MovedAsidePath().empty());
}

TEST_F(SqliteStoreTest, ProcessDeathKeepsFlushedValuesAndLosesOnlyUnflushedOnes) {
    // The child works on its own copy of the memory: nothing it logs reaches log_ in the parent,
    // and a failed check there would go unseen. It therefore reports only through its exit code.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        SqlitePreferenceStore store(File());
        store.SetString("profile", ProfileText(60000, 1));
        store.SetInt("flushed", 1);
        const bool flushed = store.Flush();
        // Changes a key that is already flushed and then adds a new one. Both live only in memory
        // when the process dies, so the parent must read 1, not 2, and must not find "unflushed"
        // at all.
        store.SetInt("flushed", 2);
        store.SetInt("unflushed", 3);
        std::_Exit(flushed ? 0 : 1);  // dies without closing: no destructor, no final commit
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // WIFEXITED comes first because the exit code has a meaning only when the child was not killed
    // by a signal.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    SqlitePreferenceStore store(File());
    EXPECT_TRUE(store.MovedAsidePath().empty());
    EXPECT_EQ(store.GetInt("flushed"), 1);
    EXPECT_FALSE(store.HasKey("unflushed"));
    EXPECT_EQ(store.GetString("profile"), ProfileText(60000, 1));
    // Taking over the log of a dead process is ordinary work for the store, not a repair, so
    // nothing may be logged.
    EXPECT_TRUE(log_.Lines().empty());
}

TEST_F(SqliteStoreTest, CleanCloseCommitsPendingChanges) {
    {
        SqlitePreferenceStore store(File());
        // No Flush follows: the destructor at the closing brace has to commit this. The read below
        // uses the default 1, so a 0 can only come from the file.
        store.SetInt("sound", 0);
    }
    SqlitePreferenceStore store(File());
    EXPECT_EQ(store.GetInt("sound", 1), 0);
}

struct DamageCase {
    const char* name;
    std::function<void(const fs::path&)> damage;  // turns a sound store file into a bad one
    const char* reason;                           // part of the logged problem
};

class DamagedStoreTest : public SqliteStoreTest, public ::testing::WithParamInterface<DamageCase> {};

// The damaged file goes aside with its log, byte for byte; its values come back from their copies, or a fresh
// store begins when none were kept. Either way the store says what it did.
TEST_P(DamagedStoreTest, IsMovedAsideWithItsLogAndItsValuesComeBackFromTheCopies) {
    using Kind = platform::StoreRepair::Kind;
    for (const bool copies_kept : {true, false}) {
        SCOPED_TRACE(copies_kept ? "copies kept" : "no copies");
        // Each turn gets its own folder. In a shared one, the files set aside by the first turn
        // would push the second turn past ".damaged-1".
        test_support::ScratchDir dir;
        const fs::path file = SqlitePreferenceStore::FileIn(dir.Path() / "data");
        engine::SqliteStoreOptions options;
        options.keep_copies = copies_kept;
        {
            SqlitePreferenceStore store(file, options);
            store.SetString("profile", ProfileText(60000, 7));
            store.SetInt("curPlanetId", 3);
            ASSERT_TRUE(store.Flush());
        }
        // The store is closed by now, so the damage hits a finished file that no open connection
        // can write over.
        GetParam().damage(file);
        // A log file left beside the damaged file must travel with it.
        test_support::WriteBytes(fs::path(file.string() + "-wal"), "stale log");
        // Read before the store opens the file, as the reference for the byte for byte check
        // further down.
        const std::string damaged_bytes = test_support::ReadBytes(file);
        // Drops the lines of the earlier turn, which would otherwise satisfy the LoggedError
        // checks of this one.
        log_.Clear();

        fs::path aside;
        {
            SqlitePreferenceStore store(file, options);
            aside = store.MovedAsidePath();
            EXPECT_EQ(aside, fs::path(file.string() + ".damaged-1"));
            EXPECT_TRUE(store.IsPersistent());
            EXPECT_EQ(store.GetString("profile"), copies_kept ? ProfileText(60000, 7) : "");
            EXPECT_EQ(store.GetInt("curPlanetId", -1), copies_kept ? 3 : -1);
            const std::vector<platform::StoreRepair> repairs = store.TakeRepairs();
            ASSERT_FALSE(repairs.empty());
            // The repair of the file itself is reported last, after those of the single values, so
            // back() is the one to look at.
            EXPECT_EQ(repairs.back().kind, copies_kept ? Kind::FileRestored : Kind::FileKeptAside);
            EXPECT_EQ(repairs.back().kept_at, aside.string());
            // With copies that makes profile, curPlanetId and the file, so 3; without them only
            // the file, so 1.
            EXPECT_EQ(repairs.size(), copies_kept ? 3U : 1U) << "one per value restored, one for the file";
            EXPECT_TRUE(store.TakeRepairs().empty()) << "told once";
            store.SetInt("fresh", 1);
            EXPECT_TRUE(store.Flush());
        }
        EXPECT_TRUE(LoggedError(file.string())) << "the error names the store";
        EXPECT_TRUE(LoggedError(aside.string())) << "the error names where it went";
        EXPECT_TRUE(LoggedError(GetParam().reason))
            << (log_.Lines().empty() ? "" : log_.Lines().front().text);
        EXPECT_EQ(test_support::ReadBytes(aside), damaged_bytes) << "kept byte for byte";
        EXPECT_EQ(test_support::ReadBytes(aside.string() + "-wal"), "stale log");

        {
            SqlitePreferenceStore reopened(file, options);
            EXPECT_EQ(reopened.GetInt("fresh"), 1);
            EXPECT_EQ(reopened.GetString("profile"), copies_kept ? ProfileText(60000, 7) : "");
            // The path tells what this opening moved. The ".damaged-1" still lying beside the
            // store does not count.
            EXPECT_TRUE(reopened.MovedAsidePath().empty());
            EXPECT_TRUE(reopened.TakeRepairs().empty());
        }

        // A second damaged file takes the next free number.
        GetParam().damage(file);
        SqlitePreferenceStore again(file, options);
        // ".damaged-1" is still there and must not be overwritten, so the next one becomes
        // ".damaged-2".
        EXPECT_EQ(again.MovedAsidePath(), fs::path(file.string() + ".damaged-2"));
    }
}

// Replaces a stretch in the middle of an existing file. With offset 16384 and 3 * 16384 bytes it
// covers bytes 16384 to 65535 and leaves the start, with SQLite's header, intact. The file then
// still opens as a database, and the damage comes out only in the integrity check.
void OverwriteFrom(const fs::path& file, std::streamoff offset, size_t bytes) {
    // Opening for both reading and writing keeps the old content; with out alone the file would be
    // cut to nothing first.
    std::fstream io(file, std::ios::binary | std::ios::in | std::ios::out);
    io.seekp(offset);
    const std::string junk(bytes, '\xA5');
    io.write(junk.data(), static_cast<std::streamsize>(junk.size()));
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, DamagedStoreTest,
    ::testing::Values(
        DamageCase{"NotADatabase",
                   [](const fs::path& f) {
                       // The file now starts with 'x' bytes instead of SQLite's header text, so
                       // SQLite refuses it before it looks at any page.
                       test_support::WriteBytes(
                           f, std::string(4096, 'x') + "{\"this\": \"is a profile, not a db\"}");
                   },
                   "file is not a database"},
        DamageCase{"CorruptPages", [](const fs::path& f) { OverwriteFrom(f, 16384, 3 * 16384); },
                   "integrity check reports: *** in database main *** Page"},
        DamageCase{"TruncatedFile", [](const fs::path& f) { fs::resize_file(f, 4096 + 100); }, "malformed"},
        DamageCase{"ForeignTables",
                   [](const fs::path& f) {
                       // The store's file goes first, so that RawQuery creates a new one. The
                       // result is a sound SQLite database that holds something else, and only its
                       // tables give it away.
                       fs::remove(f);
                       RawQuery(f, "CREATE TABLE scores (player TEXT, points INTEGER)");
                   },
                   "with the tables scores(player,points)"},
        DamageCase{"WrongColumns",
                   [](const fs::path& f) {
                       // Here the table has the right name and the wrong columns, so a check of
                       // the table name alone would accept it.
                       fs::remove(f);
                       RawQuery(f, "CREATE TABLE prefs (k TEXT, v TEXT)");
                   },
                   "with the tables prefs(k,v)"}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// Runs `body` in a child process that must end with std::_Exit(0); true when it did.
bool InChild(const std::function<void()>& body) {
    const pid_t child = fork();
    if (child == 0) {
        body();
        std::_Exit(1);  // the body should have stopped the process itself
    }
    int status = 0;
    // The child > 0 test must come before waitpid: a failed fork gives -1, and waitpid(-1) would
    // wait for some other child. A child killed by a signal counts as false too.
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

struct StopCase {
    const char* name;
    int renames_before_stop;  // the process dies right after this many renames of the move aside
    // True when the stop leaves files for the next start to move. After the third rename nothing
    // is left, so that start finds no file and moves none.
    bool finished_at_restart;
};

class InterruptedMoveAsideTest : public SqliteStoreTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(InterruptedMoveAsideTest, TheRestartFindsTheLogAndItsFileAsideTogether) {
    // A store whose last saves live only in its log (no checkpoint, no clean close), marked damaged by a
    // schema version from the future. Without copies, so that only the log could bring the save back.
    ASSERT_TRUE(InChild([this] {
        engine::SqliteStoreOptions options;
        options.keep_copies = false;
        // Keeps the save in the "-wal" file. A checkpoint would copy it into the main file, and
        // losing the log would then go unnoticed.
        options.checkpoint_wal_bytes = 0;
        SqlitePreferenceStore store(File(), options);
        store.SetString("profile", ProfileText(60000, 5));
        if (store.Flush()) {
            // Runs while the store is still open. If RawQuery held the last connection, closing it
            // would fold the log into the main file and remove it.
            RawQuery(File(), "PRAGMA user_version=9");
            // Reached only after a good flush; otherwise the body returns and InChild reports a
            // failure. Leaving this way also skips the store's destructor, which would close the
            // database and clear its log away.
            std::_Exit(0);
        }
    }));
    // The stop points count three renames, so both side files must be there beside the main file
    // for the count to mean what the case names say.
    ASSERT_TRUE(fs::exists(File().string() + "-wal"));
    ASSERT_TRUE(fs::exists(File().string() + "-shm"));

    // The next start finds the damage and dies in the middle of moving the files aside.
    ASSERT_TRUE(InChild([this] {
        engine::SqliteStoreOptions options;
        options.keep_copies = false;
        int renames = 0;
        options.after_aside_rename = [&renames](const fs::path&) {
            // The count goes log, shared memory, main file. With 2, the process dies with the
            // first two aside and the main file still in place. If fewer renames happen, the body
            // returns and the test fails.
            if (++renames == GetParam().renames_before_stop) {
                std::_Exit(0);
            }
        };
        SqlitePreferenceStore store(File(), options);
    }));

    const fs::path aside(File().string() + ".damaged-1");
    engine::SqliteStoreOptions without_copies;
    without_copies.keep_copies = false;
    {
        SqlitePreferenceStore store(File(), without_copies);
        EXPECT_TRUE(store.IsPersistent());
        EXPECT_FALSE(store.HasKey("profile")) << "a fresh store, the old log not applied to it";
        // A move finished here keeps the number it was begun with, ".damaged-1". When the earlier
        // process had already moved the last file, this opening moved nothing and the path is
        // empty.
        EXPECT_EQ(store.MovedAsidePath(), GetParam().finished_at_restart ? aside : fs::path());
        EXPECT_EQ(LoggedError("stopped part way; moved the rest to '" + aside.string() + "'"),
                  GetParam().finished_at_restart);
        store.SetInt("fresh", 1);
    }
    // Has to come before the query below, because closing the only connection to the set-aside
    // database can remove its "-wal" and "-shm" files.
    for (const char* suffix : {"", "-wal", "-shm"}) {
        EXPECT_TRUE(fs::exists(aside.string() + suffix)) << suffix;
    }
    EXPECT_FALSE(fs::exists(File().string() + ".damaged-2"));
    // The copy opens with its log: the last save is there.
    EXPECT_EQ(RawQuery(aside, "SELECT value FROM prefs WHERE key = 'profile'"), ProfileText(60000, 5));
    SqlitePreferenceStore reopened(File(), without_copies);
    EXPECT_EQ(reopened.GetInt("fresh"), 1);
}

INSTANTIATE_TEST_SUITE_P(StopPoints, InterruptedMoveAsideTest,
                         ::testing::Values(StopCase{"AfterTheLog", 1, true},
                                           StopCase{"AfterTheSharedMemory", 2, true},
                                           StopCase{"AfterTheMainFile", 3, false}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

TEST_F(SqliteStoreTest, DiskFullAtFlushKeepsValuesAndTheNextFlushRetries) {
    engine::SqliteStoreOptions options;
    options.vfs = test_support::FailingVfsName();
    {
        SqlitePreferenceStore store(File(), options);
        store.SetString("profile", ProfileText(60000, 1));
        store.SetInt("old", 1);
        ASSERT_TRUE(store.Flush());

        // One overwrite, one delete and one new key: each kind of pending change has to outlive
        // the failed flush.
        store.SetString("profile", ProfileText(60000, 2));
        store.DeleteKey("old");
        store.SetFloat("new", 0.5F);
        test_support::SetDiskFull(true);
        EXPECT_FALSE(store.Flush());
        EXPECT_TRUE(LoggedError("flush of '" + File().string() + "' failed"));
        EXPECT_EQ(store.GetString("profile"), ProfileText(60000, 2));
        EXPECT_FALSE(store.HasKey("old"));
        // A flush with nothing pending would succeed without touching the disk, so this second
        // failure shows that the changes are still waiting.
        EXPECT_FALSE(store.Flush()) << "still full";

        test_support::SetDiskFull(false);
        // No value is set again before this call, so what it writes is what the failed flushes
        // left over.
        EXPECT_TRUE(store.Flush());
    }
    SqlitePreferenceStore reopened(File());
    EXPECT_EQ(reopened.GetString("profile"), ProfileText(60000, 2));
    EXPECT_FALSE(reopened.HasKey("old"));
    EXPECT_EQ(reopened.GetFloat("new"), 0.5F);
    EXPECT_TRUE(reopened.MovedAsidePath().empty());
}

struct UnusableCase {
    const char* name;
    std::function<void(const fs::path& file)> block;    // keeps the store from being used
    std::function<void(const fs::path& file)> unblock;  // lets it be used again
    platform::StoreProblem problem;
    bool disk_may_hold_values;  // the store file can exist meanwhile
};

class UnusableStoreTest : public SqliteStoreTest, public ::testing::WithParamInterface<UnusableCase> {};

// A store that cannot be used says why, keeps what is set in memory and tries the disk at each flush. When
// the disk can be used again, saved values found there win and what was set meanwhile is never written over
// them; on an empty disk, what was set meanwhile is written.
TEST_P(UnusableStoreTest, SaysWhyAndNeverWritesOverTheSavedValuesWhenTheDiskComesBack) {
    engine::SqliteStoreOptions options;
    options.vfs = test_support::FailingVfsName();
    // With no waiting time between tries, each Flush below goes to the disk at once.
    options.retry_interval = std::chrono::milliseconds(0);
    for (const bool saved_values : {true, false}) {
        // A case whose block puts a file where the folder belongs cannot have a store file at the
        // same time, so it runs only the turn with nothing saved.
        if (saved_values && !GetParam().disk_may_hold_values) {
            continue;
        }
        SCOPED_TRACE(saved_values ? "saved values on the disk" : "nothing saved");
        // Removes what the earlier turn wrote; its values would make the "nothing saved" turn find
        // something.
        fs::remove_all(dir_.Path() / "data");
        if (saved_values) {
            SqlitePreferenceStore store(File(), options);
            store.SetString("profile", ProfileText(20000, 1));
            ASSERT_TRUE(store.Flush());
        }
        GetParam().block(File());
        const std::string disk_before = saved_values ? test_support::ReadBytes(File()) : std::string();
        SqlitePreferenceStore store(File(), options);
        EXPECT_FALSE(store.IsPersistent());
        EXPECT_EQ(store.Status().problem, GetParam().problem) << store.Status().detail;
        EXPECT_TRUE(LoggedError("cannot use the store"));
        store.SetString("profile", "a new game");
        EXPECT_FALSE(store.Flush());
        EXPECT_EQ(store.GetString("profile"), "a new game") << "kept in memory";
        EXPECT_FALSE(store.Flush()) << "still blocked";
        if (saved_values) {
            EXPECT_EQ(test_support::ReadBytes(File()), disk_before) << "the disk is not touched";
        }

        GetParam().unblock(File());
        // The result tells whether the values set meanwhile reached the disk. With saved values
        // found there, "a new game" is given up for them and the flush returns false; on an empty
        // disk it is written and the flush returns true.
        EXPECT_EQ(store.Flush(), !saved_values);
        EXPECT_TRUE(store.IsPersistent());
        EXPECT_EQ(store.Status().problem, platform::StoreProblem::None);
        EXPECT_EQ(store.Status().reloads, saved_values ? 1 : 0);
        EXPECT_EQ(store.GetString("profile"), saved_values ? ProfileText(20000, 1) : "a new game");
        store.SetInt("later", 1);
        // After the reload the store works normally again, and a new change is written beside the
        // values it found.
        EXPECT_TRUE(store.Flush());
        SqlitePreferenceStore reopened(File());
        EXPECT_EQ(reopened.GetString("profile"), saved_values ? ProfileText(20000, 1) : "a new game");
        EXPECT_EQ(reopened.GetInt("later"), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Causes, UnusableStoreTest,
    ::testing::Values(
        UnusableCase{"NoRoomForTheSharedMemory", [](const fs::path&) { test_support::SetShmFull(true); },
                     [](const fs::path&) { test_support::SetShmFull(false); },
                     platform::StoreProblem::DiskFull, true},
        UnusableCase{"AFolderInTheFilesPlace",
                     [](const fs::path& f) {
                         // In the turn with nothing saved the folder does not exist yet, and the
                         // rename below needs one.
                         fs::create_directories(f.parent_path());
                         // Puts the whole folder aside with the saved file in it, so that unblock
                         // can bring the same file back.
                         fs::rename(f.parent_path(), f.parent_path().string() + ".kept");
                         // Creates a folder under the store file's own name.
                         fs::create_directories(f);
                     },
                     [](const fs::path& f) {
                         // The blocking folder has to go first, since a rename onto a folder that
                         // is not empty fails.
                         fs::remove_all(f.parent_path());
                         fs::rename(f.parent_path().string() + ".kept", f.parent_path());
                     },
                     platform::StoreProblem::NotAFile, true},
        UnusableCase{"AFileWhereTheFolderShouldBe",
                     [](const fs::path& f) { test_support::WriteBytes(f.parent_path(), "not a folder"); },
                     [](const fs::path& f) { fs::remove(f.parent_path()); }, platform::StoreProblem::NotAFile,
                     false}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST_F(SqliteStoreTest, FileLockedByAnotherProgramIsNotTreatedAsDamaged) {
    {
        SqlitePreferenceStore store(File());
        store.SetInt("keep", 1);
    }
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(File().c_str(), &other), SQLITE_OK);
    // In WAL mode BEGIN EXCLUSIVE alone still lets readers in. The exclusive locking mode, set
    // before the database is first touched, keeps other connections out altogether.
    ASSERT_EQ(
        sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE", nullptr, nullptr, nullptr),
        SQLITE_OK);
    {
        engine::SqliteStoreOptions options;
        // Gives up after a short wait, as the lock is not released while this store is open.
        options.busy_timeout_ms = 50;
        SqlitePreferenceStore store(File(), options);
        EXPECT_FALSE(store.IsPersistent());
        EXPECT_TRUE(store.MovedAsidePath().empty());
        EXPECT_TRUE(LoggedError("database is locked"));
    }
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    // The COMMIT is not enough: in exclusive locking mode a connection keeps its lock until it
    // closes.
    sqlite3_close(other);
    SqlitePreferenceStore store(File());
    EXPECT_EQ(store.GetInt("keep"), 1);
}

struct CheckpointCase {
    const char* name;
    engine::CheckpointMode mode;
    bool wait_for_helper;   // true: saves far apart, the helper always finishes in between
    double bound_in_sizes;  // the log may reach this many checkpoint sizes (plus one save)
};

class CheckpointTest : public SqliteStoreTest, public ::testing::WithParamInterface<CheckpointCase> {};

TEST_P(CheckpointTest, KeepsTheLogBounded) {
    engine::SqliteStoreOptions options;
    options.checkpoint_mode = GetParam().mode;
    options.checkpoint_wal_bytes = 256 * 1024;
    SqlitePreferenceStore store(File(), options);
    std::int64_t max_wal_bytes = 0;
    const int saves = 150;  // ~15 MB of log without checkpoints
    for (int round = 0; round < saves; ++round) {
        // Each round gives another text, so every flush has something to write and the log grows.
        store.SetString("profile", ProfileText(60000, round));
        ASSERT_TRUE(store.Flush());
        if (GetParam().wait_for_helper) {
            // Without this wait the next save can begin while a checkpoint is still running, which
            // is why the case that skips it is allowed four checkpoint sizes instead of one.
            store.WaitForCheckpoint();
        }
        max_wal_bytes = std::max(max_wal_bytes, store.WalBytes());
    }
    // At 1.0 the bound is 262144 + 204800 = 466944 bytes, at 4.0 it is 1253376. The second part
    // leaves room for two saves of about 100 KB each.
    const auto bound = static_cast<std::int64_t>(GetParam().bound_in_sizes * 256 * 1024) + 2 * 100 * 1024;
    EXPECT_LE(max_wal_bytes, bound);
    // Measured while the store is open, because a clean close removes the log file. The extra 64
    // KB is slack for the file as against the store's own count.
    EXPECT_LE(static_cast<std::int64_t>(fs::file_size(File().string() + "-wal")), bound + 64 * 1024);
    // Lets a running helper finish, so that the check from outside does not meet it halfway.
    store.WaitForCheckpoint();
    EXPECT_EQ(RawQuery(File(), "PRAGMA quick_check"), "ok");
    EXPECT_EQ(store.GetString("profile"), ProfileText(60000, saves - 1));
    EXPECT_TRUE(log_.Lines().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Modes, CheckpointTest,
    ::testing::Values(CheckpointCase{"HelperBetweenSaves", engine::CheckpointMode::Background, true, 1.0},
                      CheckpointCase{"SavesOutrunTheHelper", engine::CheckpointMode::Background, false, 4.0},
                      CheckpointCase{"AtFlush", engine::CheckpointMode::AtFlush, false, 1.0},
                      CheckpointCase{"InCommit", engine::CheckpointMode::InCommit, false, 1.0}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace
