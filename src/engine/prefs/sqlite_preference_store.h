// The preference store on disk: one SQLite file in WAL mode, every change durable at Flush, each value
// checked by its checksum when read, and the latest three values of each key copied to a second file.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/prefs/pref_value.h"
#include "engine/prefs/sqlite_handle.h"
#include "engine/prefs/sqlite_store_options.h"
#include "engine/prefs/store_copies.h"
#include "engine/prefs/store_file.h"
#include "engine/prefs/typed_preference_store.h"
#include "engine/prefs/value_rows.h"

namespace engine {

class SqlitePreferenceStore final : public TypedPreferenceStore {
  public:
    static constexpr const char* kFileName = "preferences.sqlite";
    static constexpr const char* kCopiesFileName = "preferences-copies.sqlite";
    // The store file inside a data directory.
    static std::filesystem::path FileIn(const std::filesystem::path& data_dir);
    // The copies file beside a store file.
    static std::filesystem::path CopiesFileOf(const std::filesystem::path& file);

    // Opens or creates the file (and its directory). A damaged file is moved aside and its values come back
    // from their copies (a fresh store begins when there are none); a value that fails its check is kept
    // aside and its newest good copy takes its place. When the disk cannot be used at all the values live in
    // memory (Status() says why) and every Flush tries the disk again; should it then hold values, those
    // replace the ones in memory, which are never written over them.
    explicit SqlitePreferenceStore(std::filesystem::path file, SqliteStoreOptions options = {});
    // Commits what was set since the last Flush, as a clean shutdown should.
    ~SqlitePreferenceStore() override;
    SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
    SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;

    bool Flush() override;
    std::vector<platform::PreferenceCopy> Copies(std::string_view key) override;
    platform::StoreStatus Status() override { return status_; }
    std::vector<platform::StoreRepair> TakeRepairs() override;

    const std::filesystem::path& File() const { return file_; }
    bool IsPersistent() const { return main_.IsOpen(); }
    // Where a damaged file was moved at open (or an interrupted move finished); empty when the file was
    // sound.
    const std::filesystem::path& MovedAsidePath() const { return moved_aside_; }
    // Bytes of pages in the write-ahead log after the latest commit (for tests and the benchmark).
    std::int64_t WalBytes() const { return main_.WalBytes(); }
    // Blocks until the background checkpoint is idle (tests and the benchmark only).
    void WaitForCheckpoint() { main_.WaitForCheckpoint(); }

  private:
    // Opens both files and reads the values; false (status_ set, logged) when the disk cannot be used.
    bool Open();
    // The main file with its schema current and its values read; damaged rows are moved aside.
    OpenResult OpenMain(std::string* problem, platform::StoreProblem* why, bool* created);
    // False (with *problem set) when a move aside that stopped part way could not be finished.
    bool FinishMoveAside(std::string* problem);
    void MoveAside(const std::string& problem);
    // Brings back from the copies what the main file lost: all values when it was replaced, the damaged
    // rows, and values of flushes the file no longer has.
    void RestoreFromCopies(bool file_replaced, bool file_created);
    // Writes values restored from copies (or seeds the copies) right away, so the repair is durable.
    bool WriteRestored(const std::map<std::string, PrefValue, std::less<>>& restored);
    // The store could not be used so far: tries again (not more often than the options allow). True when the
    // disk could be used and held saved values, which then replaced the ones in memory.
    bool TryReopen();
    void Unavailable(const std::string& problem, platform::StoreProblem why);

    // Reads come from the cache; writes change it and mark the key for the next Flush.
    const PrefValue* FindValue(std::string_view key) const override;
    void StoreValue(std::string_view key, PrefValue value) override;
    void EraseValue(std::string_view key) override;
    void EraseAllValues() override;
    bool PrepareStatements();
    int WriteDirty(std::int64_t generation);

    std::filesystem::path file_;
    SqliteStoreOptions options_;
    std::filesystem::path moved_aside_;

    std::map<std::string, PrefValue, std::less<>> values_;  // every stored value; reads never touch disk
    std::set<std::string, std::less<>> dirty_keys_;         // changed since the last successful Flush
    bool dirty_all_ = false;                                // DeleteAll since the last successful Flush
    bool copies_behind_ = false;   // a flush reached the main file but not the copies: copy everything next
    std::int64_t generation_ = 0;  // number of the latest flush in the main file
    std::vector<DamagedRow> found_damaged_;  // rows moved aside at this open
    platform::StoreStatus status_;
    std::vector<platform::StoreRepair> repairs_;
    bool logged_not_persistent_ = false;
    std::chrono::steady_clock::time_point last_try_{};

    // Destroyed in reverse order: the statements, then the copies and the main file.
    StoreFile main_;
    StoreCopies copies_;
    SqliteStatement upsert_;
    SqliteStatement delete_;
    SqliteStatement delete_all_;
};

}  // namespace engine
