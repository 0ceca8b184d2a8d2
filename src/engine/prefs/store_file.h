// One SQLite file of the preference store: opened in WAL mode with synchronous=FULL after the checks that
// tell a damaged file from a disk that refuses, and checkpointed as the options say.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/prefs/sqlite_handle.h"
#include "engine/prefs/sqlite_store_options.h"
#include "platform/preferences.h"

namespace engine {

class WalCheckpointer;

enum class OpenResult { Ok, Damaged, Unavailable };

// Codes that mean the file itself is bad, as opposed to a lock, a full disk or missing permissions.
bool IsDamageCode(int code);

// Why an open or a write failed, told apart for the player (see platform::StoreProblem).
platform::StoreProblem ClassifyFailure(int sqlite_code, int system_errno);

class StoreFile {
  public:
    explicit StoreFile(const SqliteStoreOptions& options);
    ~StoreFile();
    StoreFile(const StoreFile&) = delete;
    StoreFile& operator=(const StoreFile&) = delete;

    // Opens (creating the folder and the file when missing). Damaged: the file is bad and should go aside
    // (not a database, fails the integrity check, or its log sits beside a missing or empty file).
    // Unavailable: the disk refuses, or something that is not a file is in its place; *why says which.
    OpenResult Open(const std::filesystem::path& file, std::string* problem, platform::StoreProblem* why);
    // After the store has checked the schema: a log left by an earlier run is copied back now.
    void StartCheckpoints();
    bool IsOpen() const { return db_.IsOpen(); }
    SqliteConnection& Db() { return db_; }
    // Closes leaving any log as it is (the file is about to be moved aside, or was found damaged).
    void CloseKeepingLog();

    // Runs `body` in one write transaction and commits it; SQLITE_OK, or the failing code with everything
    // rolled back and *problem set to `what` and the error. `body` returns SQLITE_OK or an error code.
    int Transaction(const char* what, const std::function<int()>& body, std::string* problem);
    // Checkpoints as the mode says, after a commit.
    void AfterCommit();
    // Failure of the latest background checkpoint, empty when none.
    std::string TakeCheckpointError();
    std::int64_t WalBytes() const { return static_cast<std::int64_t>(wal_pages_) * page_size_; }
    void WaitForCheckpoint();

  private:
    void CheckpointHere();
    static int OnWalCommit(void* self, sqlite3* db, const char* db_name, int pages);

    const SqliteStoreOptions& options_;
    std::filesystem::path file_;
    int wal_pages_ = 0;  // pages in the log after the latest commit (from SQLite's WAL hook)
    int page_size_ = 0;  // bytes per page of the open file
    SqliteConnection db_;
    std::unique_ptr<WalCheckpointer> checkpointer_;  // destroyed before the connection
};

std::string Quote(const std::filesystem::path& path);

}  // namespace engine
