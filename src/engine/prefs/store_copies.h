// The store's second file: the latest three flushed values of each key, written after each commit of the
// main file, so that losing the main file loses nothing a Flush acknowledged, and a value that fails its
// check falls back to its newest good copy.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/prefs/pref_value.h"
#include "engine/prefs/sqlite_store_options.h"
#include "engine/prefs/store_file.h"

namespace engine {

class StoreCopies {
  public:
    static constexpr size_t kKept = 3;

    struct Copy {
        std::int64_t generation = 0;  // the flush that wrote it
        std::int64_t saved_at = 0;    // seconds since 1970 UTC, device clock
        PrefValue value;
    };
    // One key of a flush: its new value, or null when it was deleted.
    using Change = std::pair<std::string_view, const PrefValue*>;

    explicit StoreCopies(const SqliteStoreOptions& options) : options_(options), file_(options) {}

    // Opens or creates the file; a damaged one is moved aside and begun again (logged). False (logged)
    // when the disk refuses: the store then goes on without copies.
    bool Open(const std::filesystem::path& file);
    bool IsOpen() const { return file_.IsOpen(); }
    void Close() { file_.CloseKeepingLog(); }
    void StartCheckpoints() { file_.StartCheckpoints(); }
    // The flush the copies are up to; 0 for a new file.
    std::int64_t Generation() const { return generation_; }
    // No copy at all is kept (a new file, or one made empty).
    bool IsEmpty();

    // The copies of `key` that still read as written, newest first.
    std::vector<Copy> Of(std::string_view key);
    // The newest good copy of each key.
    std::map<std::string, Copy, std::less<>> Newest();
    // Records one flush: every copy goes first when `cleared`; each changed key gets a copy of its value, or
    // loses its copies when it was deleted; copies beyond the newest three go. False (with *problem) when
    // the disk refused; nothing of the flush is then recorded.
    bool Record(std::int64_t generation, std::int64_t saved_at, bool cleared,
                const std::vector<Change>& changes, std::string* problem);

  private:
    bool OpenFile(const std::filesystem::path& file, std::string* problem);

    const SqliteStoreOptions& options_;
    StoreFile file_;
    std::int64_t generation_ = 0;
};

}  // namespace engine
