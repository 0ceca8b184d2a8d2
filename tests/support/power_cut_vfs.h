// A SQLite VFS for tests that records every write, truncation and sync a run makes (while passing them on to
// the real files), and the disks a power cut at any moment of that run could leave behind.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace test_support {

struct DiskOp {
    enum class Kind { Write, Truncate, Sync, Delete, Acknowledged };
    Kind kind = Kind::Write;
    std::string file;         // the file's name inside the recorded folder
    std::int64_t offset = 0;  // Write: where; Truncate: the new size
    std::string bytes;        // Write: what
    int save = 0;             // Acknowledged: the number of the save that Flush acknowledged
};

// Name of the recording VFS (registered on first use, not as the default).
const char* PowerCutVfsName();
// Records the operations on files in `folder` from now on (earlier ones are forgotten).
void StartRecording(const std::filesystem::path& folder);
// Marks that save number `save` was acknowledged (its Flush returned true).
void RecordAcknowledged(int save);
// Stops and returns what was recorded, in the order it reached the disk.
std::vector<DiskOp> StopRecording();

// How the writes that were not yet synced at the moment of the cut reached the disk.
enum class CutKind {
    SyncedOnly,  // none of them
    All,         // all of them
    Prefix,      // the first ones, in order
    Subset,      // any of them
};

// The files (name -> bytes) after a power cut right after `ops[cut - 1]` on a disk that held `initial` when
// the recording began: for each file, everything up to its last sync, plus the unsynced writes and
// truncations that `kind` keeps (Prefix and Subset choose with `random`). Deletions reach the disk at once. A
// file that never got a byte is absent.
std::map<std::string, std::string> DiskAfterCut(const std::vector<DiskOp>& ops, size_t cut, CutKind kind,
                                                std::mt19937& random,
                                                const std::map<std::string, std::string>& initial = {});

// The number of the last save acknowledged before the cut, or 0.
int AcknowledgedBefore(const std::vector<DiskOp>& ops, size_t cut);

}  // namespace test_support
