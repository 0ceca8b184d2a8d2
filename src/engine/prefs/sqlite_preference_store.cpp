// SQLite preference store: open and repair, the in-memory cache and the flush transaction.
#include "engine/prefs/sqlite_preference_store.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <system_error>

#include "engine/prefs/damaged_file.h"
#include "engine/prefs/wal_checkpointer.h"
#include "platform/services.h"

namespace engine {

namespace {

constexpr const char* kCreateTable =
    "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)";
constexpr int kSchemaVersion = 1;

// Codes that mean the file itself is bad, as opposed to a lock, a full disk or missing permissions.
bool IsDamageCode(int code) {
    const int primary = code & 0xFF;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

std::string Quote(const std::filesystem::path& path) {
    // Built by appending: GCC 12 at -O3 warns falsely (-Wrestrict) on "'" + string + "'".
    std::string quoted = "'";
    quoted += path.string();
    quoted += '\'';
    return quoted;
}

}  // namespace

std::filesystem::path SqlitePreferenceStore::FileIn(const std::filesystem::path& data_dir) {
    return data_dir / kFileName;
}

SqlitePreferenceStore::SqlitePreferenceStore(std::filesystem::path file, SqliteStoreOptions options)
    : file_(std::move(file)), options_(std::move(options)) {
    std::string problem;
    OpenResult result = FinishMoveAside(&problem) ? OpenDatabase(&problem) : OpenResult::Unavailable;
    if (result == OpenResult::Damaged) {
        MoveAside(problem);
        if (!moved_aside_.empty()) {
            result = OpenDatabase(&problem);
        } else {
            result = OpenResult::Unavailable;
        }
    }
    if (result != OpenResult::Ok) {
        upsert_ = {};
        delete_ = {};
        delete_all_ = {};
        db_.Close();
        values_.clear();
        platform::LogError("Preferences: cannot use the store " + Quote(file_) + " (" + problem +
                           "); settings and saves are kept in memory only until the game closes");
        return;
    }
    if (options_.checkpoint_mode == CheckpointMode::Background && options_.checkpoint_wal_bytes > 0) {
        checkpointer_ = std::make_unique<WalCheckpointer>(file_.string(), options_.vfs);
        // A log left by an earlier run (or a crash) is copied back now, off the main thread.
        checkpointer_->Request();
    } else if (options_.checkpoint_mode == CheckpointMode::AtFlush && options_.checkpoint_wal_bytes > 0) {
        CheckpointHere();
    }
}

SqlitePreferenceStore::~SqlitePreferenceStore() {
    if (db_.IsOpen() && (dirty_all_ || !dirty_keys_.empty())) {
        Flush();
    }
}

SqlitePreferenceStore::OpenResult SqlitePreferenceStore::OpenDatabase(std::string* problem) {
    std::error_code error;
    if (file_.has_parent_path()) {
        std::filesystem::create_directories(file_.parent_path(), error);
        if (error) {
            *problem = "cannot create the folder " + Quote(file_.parent_path()) + ": " + error.message();
            return OpenResult::Unavailable;
        }
    }
    int code = db_.Open(file_.string(), options_.vfs);
    if (code != SQLITE_OK) {
        *problem = "cannot open: " + DescribeSqliteError(code, db_.ErrorMessage());
        db_.Close();
        return OpenResult::Unavailable;
    }
    sqlite3_busy_timeout(db_.Get(), options_.busy_timeout_ms);

    auto fail = [&](int failed_code, const std::string& what) {
        *problem = what + ": " + DescribeSqliteError(failed_code, db_.ErrorMessage());
        db_.CloseWithoutCheckpoint();
        return IsDamageCode(failed_code) ? OpenResult::Damaged : OpenResult::Unavailable;
    };

    // Only a new, empty file takes the page size; it must be set before WAL mode writes the header.
    db_.Exec(("PRAGMA page_size=" + std::to_string(options_.new_file_page_size)).c_str());

    // WAL makes a commit one append and one fsync of the log; FULL makes that fsync happen at every
    // commit, so a flushed change survives a power cut. Both are read back: a file system without
    // shared memory can refuse WAL, and then the rollback journal with FULL is still durable.
    const std::string journal = db_.QueryText("PRAGMA journal_mode=WAL", &code);
    if (code != SQLITE_OK) {
        return fail(code, "cannot set the journal mode");
    }
    if (db_.QueryText("PRAGMA journal_mode") != "wal") {
        platform::LogError("Preferences: the store " + Quote(file_) + " refused WAL mode (it runs in '" +
                           journal + "' mode); flushes are slower but still durable");
    }
    db_.Exec("PRAGMA synchronous=FULL");
    const std::string synchronous = db_.QueryText("PRAGMA synchronous", &code);
    if (code != SQLITE_OK) {
        return fail(code, "cannot set the sync mode");
    }
    if (synchronous != "2" && synchronous != "3") {
        // Try the stricter level before giving up: EXTRA is FULL plus a directory sync.
        db_.Exec("PRAGMA synchronous=EXTRA");
        platform::LogError("Preferences: the store " + Quote(file_) + " reports synchronous=" + synchronous +
                           " instead of FULL; asked for EXTRA, now " + db_.QueryText("PRAGMA synchronous"));
    }
    page_size_ = std::max(512, std::atoi(db_.QueryText("PRAGMA page_size").c_str()));
    const auto checkpoint_pages =
        static_cast<int>(std::min<std::int64_t>(options_.checkpoint_wal_bytes / page_size_, 1 << 30));
    if (options_.checkpoint_mode == CheckpointMode::InCommit) {
        sqlite3_wal_autocheckpoint(db_.Get(), checkpoint_pages);
    } else {
        // Our hook replaces SQLite's automatic checkpoint, which would otherwise run inside a commit.
        sqlite3_wal_hook(db_.Get(), &SqlitePreferenceStore::OnWalCommit, this);
    }

    std::string check = db_.QueryText("PRAGMA quick_check", &code);
    if (code != SQLITE_OK) {
        return fail(code, "the integrity check failed");
    }
    if (check != "ok") {
        // SQLite's report spans lines; the log keeps one line per message.
        std::replace(check.begin(), check.end(), '\n', ' ');
        *problem = "the integrity check reports: " + check;
        db_.CloseWithoutCheckpoint();
        return OpenResult::Damaged;
    }
    OpenResult result = CheckSchema(problem);
    if (result != OpenResult::Ok) {
        db_.CloseWithoutCheckpoint();
        return result;
    }
    upsert_ = SqliteStatement(db_.Get(),
                              "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3) "
                              "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value");
    delete_ = SqliteStatement(db_.Get(), "DELETE FROM prefs WHERE key = ?1");
    delete_all_ = SqliteStatement(db_.Get(), "DELETE FROM prefs");
    for (const SqliteStatement* statement : {&upsert_, &delete_, &delete_all_}) {
        if (!statement->Valid()) {
            upsert_ = {};
            delete_ = {};
            delete_all_ = {};
            return fail(statement->PrepareCode(), "cannot prepare the store's statements");
        }
    }
    result = LoadRows(problem);
    if (result != OpenResult::Ok) {
        upsert_ = {};
        delete_ = {};
        delete_all_ = {};
        db_.CloseWithoutCheckpoint();
    }
    return result;
}

SqlitePreferenceStore::OpenResult SqlitePreferenceStore::CheckSchema(std::string* problem) {
    SqliteStatement tables(
        db_.Get(), "SELECT name FROM sqlite_schema WHERE type = 'table' AND name NOT LIKE 'sqlite_%'");
    bool has_prefs = false;
    std::string others;
    int code = tables.Step();
    for (; code == SQLITE_ROW; code = tables.Step()) {
        const std::string name = tables.ColumnBytes(0);
        if (name == "prefs") {
            has_prefs = true;
        } else {
            others += others.empty() ? "" : ", ";
            others += name;
        }
    }
    if (code != SQLITE_DONE) {
        *problem = "cannot read the schema: " + DescribeSqliteError(code, db_.ErrorMessage());
        return IsDamageCode(code) ? OpenResult::Damaged : OpenResult::Unavailable;
    }
    if (!others.empty()) {
        *problem = "unexpected tables: " + others;
        return OpenResult::Damaged;
    }
    if (!has_prefs) {
        code = db_.Exec(kCreateTable);
        if (code == SQLITE_OK) {
            code = db_.Exec(("PRAGMA user_version=" + std::to_string(kSchemaVersion)).c_str());
        }
        if (code != SQLITE_OK) {
            *problem = "cannot create the table: " + DescribeSqliteError(code, db_.ErrorMessage());
            return IsDamageCode(code) ? OpenResult::Damaged : OpenResult::Unavailable;
        }
        return OpenResult::Ok;
    }
    SqliteStatement columns(db_.Get(), "SELECT name FROM pragma_table_info('prefs') ORDER BY cid");
    std::string names;
    for (code = columns.Step(); code == SQLITE_ROW; code = columns.Step()) {
        names += names.empty() ? "" : ",";
        names += columns.ColumnBytes(0);
    }
    if (code != SQLITE_DONE) {
        *problem = "cannot read the table's columns: " + DescribeSqliteError(code, db_.ErrorMessage());
        return IsDamageCode(code) ? OpenResult::Damaged : OpenResult::Unavailable;
    }
    if (names != "key,type,value") {
        *problem = "the prefs table has the columns (" + names + ") instead of (key,type,value)";
        return OpenResult::Damaged;
    }
    const std::string version = db_.QueryText("PRAGMA user_version");
    if (version != std::to_string(kSchemaVersion)) {
        *problem = "schema version " + version + " instead of " + std::to_string(kSchemaVersion);
        return OpenResult::Damaged;
    }
    return OpenResult::Ok;
}

SqlitePreferenceStore::OpenResult SqlitePreferenceStore::LoadRows(std::string* problem) {
    values_.clear();
    SqliteStatement rows(db_.Get(), "SELECT key, type, value FROM prefs");
    int code = rows.Step();
    int skipped = 0;
    for (; code == SQLITE_ROW; code = rows.Step()) {
        std::string key = rows.ColumnBytes(0);
        const std::int64_t type = rows.ColumnInt(1);
        const int storage = rows.ColumnType(2);
        if (type == static_cast<int>(PrefType::Int) && storage == SQLITE_INTEGER &&
            rows.ColumnInt(2) >= std::numeric_limits<int>::min() &&
            rows.ColumnInt(2) <= std::numeric_limits<int>::max()) {
            values_.emplace(std::move(key), static_cast<int>(rows.ColumnInt(2)));
        } else if (type == static_cast<int>(PrefType::Float) &&
                   (storage == SQLITE_FLOAT || storage == SQLITE_INTEGER)) {
            values_.emplace(std::move(key), static_cast<float>(rows.ColumnDouble(2)));
        } else if (type == static_cast<int>(PrefType::Float) && storage == SQLITE_NULL) {
            // SQLite has no NaN: a bound NaN is stored as NULL.
            values_.emplace(std::move(key), std::numeric_limits<float>::quiet_NaN());
        } else if (type == static_cast<int>(PrefType::String) &&
                   (storage == SQLITE_TEXT || storage == SQLITE_BLOB)) {
            values_.emplace(std::move(key), rows.ColumnBytes(2));
        } else {
            ++skipped;
        }
    }
    if (code != SQLITE_DONE) {
        *problem = "cannot read the values: " + DescribeSqliteError(code, db_.ErrorMessage());
        return IsDamageCode(code) ? OpenResult::Damaged : OpenResult::Unavailable;
    }
    if (skipped > 0) {
        // Such rows can only come from outside the game; they stay in the file but read as missing.
        platform::LogWarning("Preferences: ignored " + std::to_string(skipped) +
                             " value(s) of unknown type in " + Quote(file_));
    }
    return OpenResult::Ok;
}

bool SqlitePreferenceStore::FinishMoveAside(std::string* problem) {
    std::string move_error;
    moved_aside_ = FinishInterruptedMoveAside(file_, &move_error, options_.after_aside_rename);
    if (!move_error.empty()) {
        // Opening the file now would use it without its log: better no disk this run than lost saves.
        *problem =
            "an earlier move of the damaged store stopped part way and cannot be finished: " + move_error;
        return false;
    }
    if (!moved_aside_.empty()) {
        platform::LogError("Preferences: an earlier move of the damaged store " + Quote(file_) +
                           " stopped part way; moved the rest to " + Quote(moved_aside_) +
                           " and started a fresh store");
    }
    return true;
}

void SqlitePreferenceStore::MoveAside(const std::string& problem) {
    std::string move_error;
    moved_aside_ = MoveDamagedDatabaseAside(file_, &move_error, options_.after_aside_rename);
    if (moved_aside_.empty()) {
        platform::LogError("Preferences: the store " + Quote(file_) + " is damaged (" + problem +
                           ") and could not be moved aside (" + move_error + ")");
        return;
    }
    platform::LogError("Preferences: the store " + Quote(file_) + " is damaged (" + problem +
                       "); moved it to " + Quote(moved_aside_) + " and started a fresh store");
}

const PrefValue* SqlitePreferenceStore::FindValue(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

void SqlitePreferenceStore::StoreValue(std::string_view key, PrefValue value) {
    auto it = values_.find(key);
    if (it == values_.end()) {
        values_.emplace(std::string(key), std::move(value));
    } else {
        it->second = std::move(value);
    }
    if (dirty_keys_.find(key) == dirty_keys_.end()) {
        dirty_keys_.emplace(key);
    }
}

void SqlitePreferenceStore::EraseValue(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) {
        return;
    }
    values_.erase(it);
    if (dirty_keys_.find(key) == dirty_keys_.end()) {
        dirty_keys_.emplace(key);
    }
}

void SqlitePreferenceStore::EraseAllValues() {
    values_.clear();
    dirty_keys_.clear();
    dirty_all_ = true;
}

bool SqlitePreferenceStore::WriteDirty(std::string* problem) {
    auto failed = [&](int code, const char* what) {
        *problem = std::string(what) + ": " + DescribeSqliteError(code, db_.ErrorMessage());
        return false;
    };
    if (dirty_all_) {
        const int code = delete_all_.Run();
        if (code != SQLITE_DONE) {
            return failed(code, "cannot clear the store");
        }
    }
    for (const std::string& key : dirty_keys_) {
        const PrefValue* value = FindValue(key);
        int code = 0;
        if (value == nullptr) {
            delete_.BindBytes(1, key);
            code = delete_.Run();
        } else {
            upsert_.BindBytes(1, key);
            upsert_.BindInt(2, static_cast<int>(TypeOf(*value)));
            if (const int* number = std::get_if<int>(value)) {
                upsert_.BindInt(3, *number);
            } else if (const float* real = std::get_if<float>(value)) {
                upsert_.BindDouble(3, static_cast<double>(*real));
            } else {
                upsert_.BindBytes(3, std::get<std::string>(*value));
            }
            code = upsert_.Run();
        }
        if (code != SQLITE_DONE) {
            return failed(code, "cannot write a value");
        }
    }
    return true;
}

// Changes wait in the cache and reach SQLite here, in one transaction: a key set many times between
// flushes is written once, no write lock is held between frames, and the commit is one fsync of the log.
// A failed commit is rolled back; the cache and the dirty keys stay, so the next Flush writes them again.
bool SqlitePreferenceStore::Flush() {
    if (!db_.IsOpen()) {
        if (!logged_not_persistent_) {
            platform::LogError("Preferences: flush not possible, the store " + Quote(file_) +
                               " could not be opened at start; values are kept in memory only");
            logged_not_persistent_ = true;
        }
        return false;
    }
    if (checkpointer_ != nullptr) {
        if (std::string checkpoint_error = checkpointer_->TakeError(); !checkpoint_error.empty()) {
            platform::LogWarning("Preferences: background " + checkpoint_error);
        }
    }
    if (!dirty_all_ && dirty_keys_.empty()) {
        return true;
    }
    std::string problem;
    int code = db_.Exec("BEGIN IMMEDIATE");
    bool ok = code == SQLITE_OK;
    if (!ok) {
        problem = "cannot begin: " + DescribeSqliteError(code, db_.ErrorMessage());
    } else {
        ok = WriteDirty(&problem);
        if (ok) {
            code = db_.Exec("COMMIT");
            ok = code == SQLITE_OK;
            if (!ok) {
                problem = "commit failed: " + DescribeSqliteError(code, db_.ErrorMessage());
            }
        }
        if (!ok && sqlite3_get_autocommit(db_.Get()) == 0) {
            db_.Exec("ROLLBACK");
        }
    }
    if (!ok) {
        platform::LogError("Preferences: flush of " + Quote(file_) + " failed (" + problem +
                           "); the values stay in memory and the next flush tries again");
        return false;
    }
    dirty_keys_.clear();
    dirty_all_ = false;
    const bool log_is_large =
        options_.checkpoint_wal_bytes > 0 && WalBytes() >= options_.checkpoint_wal_bytes;
    if (log_is_large && options_.checkpoint_mode == CheckpointMode::AtFlush) {
        CheckpointHere();
    } else if (log_is_large && checkpointer_ != nullptr) {
        if (WalBytes() < 4 * options_.checkpoint_wal_bytes) {
            checkpointer_->Request();
        } else {
            // Saves outran the helper: each of its checkpoints was overtaken by new commits. With no
            // writer between our commit and this call, a checkpoint here can finish, and the next commit
            // starts the log from the beginning again.
            CheckpointHere();
        }
    }
    return true;
}

void SqlitePreferenceStore::CheckpointHere() {
    const int code =
        sqlite3_wal_checkpoint_v2(db_.Get(), nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    // Busy means the helper is checkpointing at this moment, which is just as good.
    if (code != SQLITE_OK && code != SQLITE_BUSY) {
        platform::LogWarning("Preferences: checkpoint of " + Quote(file_) +
                             " failed: " + DescribeSqliteError(code, db_.ErrorMessage()));
    }
}

int SqlitePreferenceStore::OnWalCommit(void* self, sqlite3* /*db*/, const char* /*db_name*/, int pages) {
    static_cast<SqlitePreferenceStore*>(self)->wal_pages_ = pages;
    return SQLITE_OK;
}

void SqlitePreferenceStore::WaitForCheckpoint() {
    if (checkpointer_ != nullptr) {
        checkpointer_->WaitIdle();
    }
}

}  // namespace engine
