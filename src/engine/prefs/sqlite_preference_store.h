// The preference store on disk: one SQLite file in WAL mode, every change durable at Flush.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/prefs/damaged_file.h"
#include "engine/prefs/pref_value.h"
#include "engine/prefs/sqlite_handle.h"
#include "engine/prefs/typed_preference_store.h"

namespace engine {

class WalCheckpointer;

// Who copies the write-ahead log back into the database file once it reaches checkpoint_wal_bytes.
// A checkpoint of a full 4 MiB log costs about 0.7 ms on the development machine's disk (two syncs and
// the copy; several ms on phone flash), and SQLite's automatic one lands inside the one save in ~40
// that crosses the size. Checkpoints also matter for the median: only a checkpointed log restarts from
// its beginning, and commits that overwrite the log sync faster than commits that grow the file.
enum class CheckpointMode {
    // A helper thread with its own connection runs a PASSIVE checkpoint after the commit that crossed
    // the size, so Flush never pays for it; should saves come so fast that the helper never finishes,
    // Flush checkpoints itself at four times the size, which keeps the log bounded. The shipped choice.
    Background,
    // A PASSIVE checkpoint on the calling thread, right after the commit that crossed the size.
    AtFlush,
    // SQLite's own automatic checkpoint, inside the commit that crosses the size (the slow tail).
    InCommit,
};

struct SqliteStoreOptions {
    std::string vfs;             // SQLite VFS name; empty for the default (tests inject a failing one)
    int busy_timeout_ms = 2000;  // how long a lock held by another process may stall a statement
    CheckpointMode checkpoint_mode = CheckpointMode::Background;
    std::int64_t checkpoint_wal_bytes =
        std::int64_t{4} * 1024 * 1024;  // log size that triggers a checkpoint; 0 = never
    // Page size of a new file. A 60 KB profile takes 5 pages of 16 KiB against 16 of 4 KiB: fewer log
    // frames and writes per save (measured in prefs_bench). An existing file keeps its page size.
    int new_file_page_size = 16384;
    // Runs after each rename while a damaged file is moved aside (tests stop the process between them).
    AsideRenameHook after_aside_rename;
};

class SqlitePreferenceStore final : public TypedPreferenceStore {
  public:
    static constexpr const char* kFileName = "preferences.sqlite";
    // The store file inside a data directory.
    static std::filesystem::path FileIn(const std::filesystem::path& data_dir);

    // Opens or creates the file (and its directory). A damaged file is moved aside and a fresh store
    // begins, and so does a move aside that a crash stopped part way; when the disk cannot be used at all
    // the values live in memory only (IsPersistent() false).
    explicit SqlitePreferenceStore(std::filesystem::path file, SqliteStoreOptions options = {});
    // Commits what was set since the last Flush, as a clean shutdown should.
    ~SqlitePreferenceStore() override;
    SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
    SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;

    bool Flush() override;

    const std::filesystem::path& File() const { return file_; }
    bool IsPersistent() const { return db_.IsOpen(); }
    // Where a damaged file was moved at open (or an interrupted move finished); empty when the file was
    // sound.
    const std::filesystem::path& MovedAsidePath() const { return moved_aside_; }
    // Bytes of pages in the write-ahead log after the latest commit (for tests and the benchmark).
    std::int64_t WalBytes() const { return static_cast<std::int64_t>(wal_pages_) * page_size_; }
    // Blocks until the background checkpoint is idle (tests and the benchmark only).
    void WaitForCheckpoint();

  private:
    enum class OpenResult { Ok, Damaged, Unavailable };

    OpenResult OpenDatabase(std::string* problem);
    OpenResult CheckSchema(std::string* problem);
    OpenResult LoadRows(std::string* problem);
    // False (with *problem set) when a move aside that stopped part way could not be finished.
    bool FinishMoveAside(std::string* problem);
    void MoveAside(const std::string& problem);
    // Reads come from the cache; writes change it and mark the key for the next Flush.
    const PrefValue* FindValue(std::string_view key) const override;
    void StoreValue(std::string_view key, PrefValue value) override;
    void EraseValue(std::string_view key) override;
    void EraseAllValues() override;
    bool WriteDirty(std::string* problem);
    void CheckpointHere();
    static int OnWalCommit(void* self, sqlite3* db, const char* db_name, int pages);

    std::filesystem::path file_;
    SqliteStoreOptions options_;
    std::filesystem::path moved_aside_;

    std::map<std::string, PrefValue, std::less<>> values_;  // every stored value; reads never touch disk
    std::set<std::string, std::less<>> dirty_keys_;         // changed since the last successful Flush
    bool dirty_all_ = false;                                // DeleteAll since the last successful Flush
    bool logged_not_persistent_ = false;

    // Destroyed in reverse order: the checkpointer, then the statements, then their connection.
    SqliteConnection db_;
    SqliteStatement upsert_;
    SqliteStatement delete_;
    SqliteStatement delete_all_;
    int wal_pages_ = 0;  // pages in the log after the latest commit (from SQLite's WAL hook)
    int page_size_ = 0;  // bytes per page of the open file
    std::unique_ptr<WalCheckpointer> checkpointer_;
};

}  // namespace engine
