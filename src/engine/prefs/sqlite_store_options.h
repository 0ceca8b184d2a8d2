// How the SQLite preference store uses its files: VFS, lock wait, checkpoints, page size, retries.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "engine/prefs/damaged_file.h"

namespace engine {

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
    // Keep the latest copies of each value in a second file (off only to measure what they cost).
    bool keep_copies = true;
    // A store that could not be opened tries again at a Flush once this long has passed since its last try.
    std::chrono::milliseconds retry_interval{2000};
    // Runs after each rename while a damaged file is moved aside (tests stop the process between them).
    AsideRenameHook after_aside_rename;
};

}  // namespace engine
