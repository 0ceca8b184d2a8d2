// Opening one store file: the checks before SQLite sees it, the durable pragmas, the integrity check, and
// its checkpoints.
#include "engine/prefs/store_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <system_error>

#include "engine/prefs/wal_checkpointer.h"
#include "platform/services.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// Below the smallest page size no file holds a database; with a log beside it, the log's saves would be
// thrown away by SQLite (it deletes the log of an empty file).
constexpr std::uintmax_t kSmallestDatabase = 512;

const char* KindOfNonFile(const fs::file_status& status) {
    switch (status.type()) {
        case fs::file_type::directory:
            return "a folder";
        case fs::file_type::fifo:
            return "a pipe";
        case fs::file_type::socket:
            return "a socket";
        case fs::file_type::block:
        case fs::file_type::character:
            return "a device";
        default:
            return "not a regular file";
    }
}

// Whether something other than a store file sits at `file`; *problem and *why say what.
bool ForeignThingInPlace(const fs::path& file, std::string* problem, platform::StoreProblem* why) {
    std::error_code error;
    const fs::file_status link = fs::symlink_status(file, error);
    if (error || !fs::exists(link)) {
        return false;  // nothing there (a first start), or the folder cannot be read: SQLite says which
    }
    const fs::file_status target = fs::status(file, error);
    if (error) {
        *problem = Quote(file) + " cannot be reached: " + error.message();
        *why = ClassifyFailure(SQLITE_CANTOPEN, error.value());
        return true;
    }
    if (!fs::exists(target)) {
        *problem = Quote(file) + " is a link to a missing file";
        *why = platform::StoreProblem::NotAFile;
        return true;
    }
    if (!fs::is_regular_file(target)) {
        *problem = Quote(file) + " is " + KindOfNonFile(target) + ", not a store file";
        *why = platform::StoreProblem::NotAFile;
        return true;
    }
    return false;
}

// A log with saves beside a missing, empty or cut-off file: damage, never a fresh start.
bool LogWithoutItsFile(const fs::path& file, std::string* problem) {
    std::error_code error;
    const fs::path log(file.string() + "-wal");
    const std::uintmax_t log_bytes = fs::file_size(log, error);
    if (error || log_bytes == 0) {
        return false;
    }
    const bool present = fs::exists(file, error);
    const std::uintmax_t bytes = present ? fs::file_size(file, error) : 0;
    if (error || bytes >= kSmallestDatabase) {
        return false;
    }
    *problem = present
                   ? "the file holds " + std::to_string(bytes) + " byte(s) but its log " +
                         std::to_string(log_bytes) + " bytes of saves"
                   : "the file is missing but its log holds " + std::to_string(log_bytes) + " bytes of saves";
    return true;
}

}  // namespace

bool IsDamageCode(int code) {
    const int primary = code & 0xFF;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

std::string Quote(const fs::path& path) {
    // Built by appending: GCC 12 at -O3 warns falsely (-Wrestrict) on "'" + string + "'".
    std::string quoted = "'";
    quoted += path.string();
    quoted += '\'';
    return quoted;
}

platform::StoreProblem ClassifyFailure(int sqlite_code, int system_errno) {
    using platform::StoreProblem;
    switch (system_errno) {
        case ENOSPC:
        case EDQUOT:
            return StoreProblem::DiskFull;
        case EACCES:
        case EPERM:
        case EROFS:
            return StoreProblem::NoPermission;
        case EISDIR:
        case ENOTDIR:
        case ELOOP:
        case ENXIO:
            return StoreProblem::NotAFile;
        default:
            break;
    }
    switch (sqlite_code & 0xFF) {
        case SQLITE_FULL:
            return StoreProblem::DiskFull;
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_AUTH:
            return StoreProblem::NoPermission;
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return StoreProblem::InUse;
        default:
            return StoreProblem::Other;
    }
}

StoreFile::StoreFile(const SqliteStoreOptions& options) : options_(options) {}

StoreFile::~StoreFile() {
    checkpointer_.reset();
    db_.Close();
}

OpenResult StoreFile::Open(const fs::path& file, std::string* problem, platform::StoreProblem* why) {
    file_ = file;
    *why = platform::StoreProblem::Other;
    std::error_code error;
    if (file_.has_parent_path()) {
        fs::create_directories(file_.parent_path(), error);
        if (error) {
            *problem = "cannot create the folder " + Quote(file_.parent_path()) + ": " + error.message();
            *why = ClassifyFailure(SQLITE_CANTOPEN, error.value());
            return OpenResult::Unavailable;
        }
    }
    if (ForeignThingInPlace(file_, problem, why)) {
        return OpenResult::Unavailable;
    }
    if (LogWithoutItsFile(file_, problem)) {
        return OpenResult::Damaged;
    }
    const bool is_new = !fs::exists(file_, error);
    int code = db_.Open(file_.string(), options_.vfs);
    if (code != SQLITE_OK) {
        *problem = "cannot open: " + DescribeSqliteError(code, db_.ErrorMessage());
        *why = ClassifyFailure(code, db_.IsOpen() ? sqlite3_system_errno(db_.Get()) : 0);
        db_.Close();
        return OpenResult::Unavailable;
    }
    sqlite3_busy_timeout(db_.Get(), options_.busy_timeout_ms);

    auto fail = [&](int failed_code, const std::string& what) {
        *problem = what + ": " + DescribeSqliteError(failed_code, db_.ErrorMessage());
        *why = ClassifyFailure(failed_code, sqlite3_system_errno(db_.Get()));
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
        sqlite3_wal_hook(db_.Get(), &StoreFile::OnWalCommit, this);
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
    if (is_new) {
        // SQLite syncs the folder for its log but not for the file it creates: a power cut could otherwise
        // keep the log and lose the file's name.
        SyncFolderOf(file_);
    }
    return OpenResult::Ok;
}

void StoreFile::StartCheckpoints() {
    if (options_.checkpoint_mode == CheckpointMode::Background && options_.checkpoint_wal_bytes > 0) {
        checkpointer_ = std::make_unique<WalCheckpointer>(file_.string(), options_.vfs);
        // A log left by an earlier run (or a crash) is copied back now, off the main thread.
        checkpointer_->Request();
    } else if (options_.checkpoint_mode == CheckpointMode::AtFlush && options_.checkpoint_wal_bytes > 0) {
        CheckpointHere();
    }
}

void StoreFile::CloseKeepingLog() {
    checkpointer_.reset();
    db_.CloseWithoutCheckpoint();
}

int StoreFile::Transaction(const char* what, const std::function<int()>& body, std::string* problem) {
    int code = db_.Exec("BEGIN IMMEDIATE");
    if (code == SQLITE_OK) {
        code = body();
        if (code == SQLITE_OK || code == SQLITE_DONE) {
            code = db_.Exec("COMMIT");
        }
    }
    if (code != SQLITE_OK) {
        *problem = std::string(what) + ": " + DescribeSqliteError(code, db_.ErrorMessage());
        if (sqlite3_get_autocommit(db_.Get()) == 0) {
            db_.Exec("ROLLBACK");
        }
    }
    return code;
}

void StoreFile::AfterCommit() {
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
}

std::string StoreFile::TakeCheckpointError() {
    return checkpointer_ != nullptr ? checkpointer_->TakeError() : std::string();
}

void StoreFile::WaitForCheckpoint() {
    if (checkpointer_ != nullptr) {
        checkpointer_->WaitIdle();
    }
}

void StoreFile::CheckpointHere() {
    const int code =
        sqlite3_wal_checkpoint_v2(db_.Get(), nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    // Busy means the helper is checkpointing at this moment, which is just as good.
    if (code != SQLITE_OK && code != SQLITE_BUSY) {
        platform::LogWarning("Preferences: checkpoint of " + Quote(file_) +
                             " failed: " + DescribeSqliteError(code, db_.ErrorMessage()));
    }
}

int StoreFile::OnWalCommit(void* self, sqlite3* /*db*/, const char* /*db_name*/, int pages) {
    static_cast<StoreFile*>(self)->wal_pages_ = pages;
    return SQLITE_OK;
}

}  // namespace engine
