// Recording VFS: a shim over the default VFS that logs file operations under one folder, and the replay that
// builds the disk a power cut leaves.
#include "support/power_cut_vfs.h"

#include <sqlite3.h>

#include <cstring>
#include <mutex>
#include <utility>

namespace test_support {

namespace {

// Guards g_ops and g_folder. It is not recursive, and Record and InFolder each take it themselves,
// so neither may be called while it is held.
std::mutex g_mutex;
std::vector<DiskOp> g_ops;
std::string g_folder;  // with a trailing '/'; empty: nothing recorded
sqlite3_vfs* g_real = nullptr;
sqlite3_vfs g_vfs{};

// SQLite sees this object as a plain sqlite3_file, so `base` has to stay the first member for the
// casts in Shim to hold. The real VFS's own file object follows directly behind it in the same
// allocation.
struct ShimFile {
    sqlite3_file base;
    sqlite3_file* real;
    char name[512];  // inside the recorded folder; empty when outside it
};

ShimFile* Shim(sqlite3_file* file) {
    return reinterpret_cast<ShimFile*>(file);
}
sqlite3_file* Real(sqlite3_file* file) {
    return Shim(file)->real;
}

// Drops the operation when no recording is on. The check is needed here because a file opened
// during a recording keeps its name, and so goes on calling this, after StopRecording.
void Record(DiskOp op) {
    std::lock_guard lock(g_mutex);
    if (!g_folder.empty()) {
        g_ops.push_back(std::move(op));
    }
}

int Close(sqlite3_file* f) {
    return Real(f)->pMethods->xClose(Real(f));
}
int Read(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset) {
    return Real(f)->pMethods->xRead(Real(f), buffer, amount, offset);
}
// The real write comes first and only a successful one is logged. The bytes are copied because the
// buffer belongs to SQLite and is only good for this call.
int Write(sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset) {
    const int code = Real(f)->pMethods->xWrite(Real(f), buffer, amount, offset);
    if (code == SQLITE_OK && Shim(f)->name[0] != '\0') {
        Record({DiskOp::Kind::Write, Shim(f)->name, offset,
                std::string(static_cast<const char*>(buffer), static_cast<size_t>(amount)), 0});
    }
    return code;
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
    const int code = Real(f)->pMethods->xTruncate(Real(f), size);
    if (code == SQLITE_OK && Shim(f)->name[0] != '\0') {
        Record({DiskOp::Kind::Truncate, Shim(f)->name, size, {}, 0});
    }
    return code;
}
// A logged sync is what makes a file's earlier writes durable in DiskAfterCut. The flags are not
// kept, so every kind of sync counts the same in the replay.
int Sync(sqlite3_file* f, int flags) {
    const int code = Real(f)->pMethods->xSync(Real(f), flags);
    if (code == SQLITE_OK && Shim(f)->name[0] != '\0') {
        Record({DiskOp::Kind::Sync, Shim(f)->name, 0, {}, 0});
    }
    return code;
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) {
    return Real(f)->pMethods->xFileSize(Real(f), size);
}
int Lock(sqlite3_file* f, int level) {
    return Real(f)->pMethods->xLock(Real(f), level);
}
int Unlock(sqlite3_file* f, int level) {
    return Real(f)->pMethods->xUnlock(Real(f), level);
}
int CheckReservedLock(sqlite3_file* f, int* out) {
    return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
}
int FileControl(sqlite3_file* f, int op, void* arg) {
    return Real(f)->pMethods->xFileControl(Real(f), op, arg);
}
int SectorSize(sqlite3_file* f) {
    return Real(f)->pMethods->xSectorSize(Real(f));
}
int DeviceCharacteristics(sqlite3_file* f) {
    return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
}
// Shared memory is passed through without being logged, so what SQLite writes there never shows up
// as a DiskOp.
int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    return Real(f)->pMethods->xShmMap(Real(f), region, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) {
    Real(f)->pMethods->xShmBarrier(Real(f));
}
int ShmUnmap(sqlite3_file* f, int delete_flag) {
    return Real(f)->pMethods->xShmUnmap(Real(f), delete_flag);
}
int Fetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
    // No memory-mapped reads: every byte goes through xRead, as on a disk we model.
    *out = nullptr;
    (void)f;
    (void)offset;
    (void)amount;
    // Success with a null pointer tells SQLite that no mapping is available, and it falls back to
    // xRead. An error code would fail the read instead.
    return SQLITE_OK;
}
int Unfetch(sqlite3_file* f, sqlite3_int64 offset, void* pointer) {
    return Real(f)->pMethods->xUnfetch(Real(f), offset, pointer);
}

// The initializer is positional, so the order must match sqlite3_io_methods. Version 3 is what
// lets SQLite use the shared-memory entries and the Fetch pair.
const sqlite3_io_methods kMethods = {3,
                                     Close,
                                     Read,
                                     Write,
                                     Truncate,
                                     Sync,
                                     FileSize,
                                     Lock,
                                     Unlock,
                                     CheckReservedLock,
                                     FileControl,
                                     SectorSize,
                                     DeviceCharacteristics,
                                     ShmMap,
                                     ShmLock,
                                     ShmBarrier,
                                     ShmUnmap,
                                     Fetch,
                                     Unfetch};

// The file's name inside the recorded folder, or empty.
std::string InFolder(const char* name) {
    std::lock_guard lock(g_mutex);
    // The trailing '/' in g_folder keeps siblings out: with "/tmp/run/" recorded, "/tmp/run2/a.db"
    // does not match, while "/tmp/run/a.db" gives "a.db". The name is null for SQLite's temporary
    // files.
    if (name == nullptr || g_folder.empty() || std::strncmp(name, g_folder.c_str(), g_folder.size()) != 0) {
        return {};
    }
    return std::string(name + g_folder.size());
}

int Open(sqlite3_vfs* /*vfs*/, sqlite3_filename name, sqlite3_file* file, int flags, int* out_flags) {
    auto* shim = Shim(file);
    // The space behind the shim exists because szOsFile, set in PowerCutVfsName, is the sum of
    // both sizes.
    shim->real = reinterpret_cast<sqlite3_file*>(shim + 1);
    // Whether a file is recorded is settled here, once per open. A database opened before
    // StartRecording keeps an empty name and its writes stay out of the log, so recording has to
    // start first.
    const std::string inside = InFolder(name);
    std::strncpy(shim->name, inside.c_str(), sizeof(shim->name) - 1);
    shim->name[sizeof(shim->name) - 1] = '\0';
    const int code = g_real->xOpen(g_real, name, shim->real, flags, out_flags);
    // SQLite calls xClose whenever pMethods is set, even after a failed open. Null here keeps
    // Close from forwarding to a real file that never opened.
    shim->base.pMethods = (code == SQLITE_OK && shim->real->pMethods != nullptr) ? &kMethods : nullptr;
    return code;
}
int Delete(sqlite3_vfs* /*vfs*/, const char* name, int sync_dir) {
    const int code = g_real->xDelete(g_real, name, sync_dir);
    // No open file is at hand, so the name is matched against the folder at the time of the call.
    // Deleting a file that was not there returns another code and leaves no entry.
    if (const std::string inside = InFolder(name); code == SQLITE_OK && !inside.empty()) {
        Record({DiskOp::Kind::Delete, inside, 0, {}, 0});
    }
    return code;
}
int Access(sqlite3_vfs* /*vfs*/, const char* name, int flags, int* out) {
    return g_real->xAccess(g_real, name, flags, out);
}
int FullPathname(sqlite3_vfs* /*vfs*/, const char* name, int size, char* out) {
    return g_real->xFullPathname(g_real, name, size, out);
}
int Randomness(sqlite3_vfs* /*vfs*/, int size, char* out) {
    return g_real->xRandomness(g_real, size, out);
}
int Sleep(sqlite3_vfs* /*vfs*/, int microseconds) {
    return g_real->xSleep(g_real, microseconds);
}
int CurrentTime(sqlite3_vfs* /*vfs*/, double* out) {
    return g_real->xCurrentTime(g_real, out);
}
int GetLastError(sqlite3_vfs* /*vfs*/, int size, char* out) {
    return g_real->xGetLastError(g_real, size, out);
}
int CurrentTimeInt64(sqlite3_vfs* /*vfs*/, sqlite3_int64* out) {
    return g_real->xCurrentTimeInt64(g_real, out);
}

void Apply(std::string& image, const DiskOp& op) {
    if (op.kind == DiskOp::Kind::Write) {
        const auto end = static_cast<size_t>(op.offset) + op.bytes.size();
        // A write beyond the end fills the gap with zeros: 2 bytes at offset 6 of a 3-byte image
        // grow it to 8, with bytes 3 to 5 zero.
        if (image.size() < end) {
            image.resize(end, '\0');
        }
        image.replace(static_cast<size_t>(op.offset), op.bytes.size(), op.bytes);
    } else if (op.kind == DiskOp::Kind::Truncate) {
        image.resize(static_cast<size_t>(op.offset), '\0');
    }
}

}  // namespace

const char* PowerCutVfsName() {
    static std::once_flag once;
    std::call_once(once, [] {
        g_real = sqlite3_vfs_find(nullptr);
        // Version 2 covers xCurrentTimeInt64 and keeps SQLite from looking for the system-call
        // methods of version 3, which are not set.
        g_vfs.iVersion = 2;
        g_vfs.szOsFile = static_cast<int>(sizeof(ShimFile)) + g_real->szOsFile;
        g_vfs.mxPathname = g_real->mxPathname;
        g_vfs.zName = "starhold-power-cut";
        g_vfs.xOpen = Open;
        g_vfs.xDelete = Delete;
        g_vfs.xAccess = Access;
        g_vfs.xFullPathname = FullPathname;
        g_vfs.xRandomness = Randomness;
        g_vfs.xSleep = Sleep;
        g_vfs.xCurrentTime = CurrentTime;
        g_vfs.xGetLastError = GetLastError;
        g_vfs.xCurrentTimeInt64 = CurrentTimeInt64;
        sqlite3_vfs_register(&g_vfs, 0);
    });
    return g_vfs.zName;
}

void StartRecording(const std::filesystem::path& folder) {
    std::lock_guard lock(g_mutex);
    g_ops.clear();
    // SQLite hands Open full path names, so the prefix must be absolute too. The weak form also
    // accepts a folder that does not exist yet.
    g_folder = std::filesystem::weakly_canonical(folder).string() + "/";
}

void RecordAcknowledged(int save) {
    Record({DiskOp::Kind::Acknowledged, {}, 0, {}, save});
}

std::vector<DiskOp> StopRecording() {
    std::lock_guard lock(g_mutex);
    g_folder.clear();
    return std::exchange(g_ops, {});
}

// Replays the log into a durable image and a list of unsynced operations per file, then lets
// `kind` decide which of the latter survive. For write A, write B, sync, write C and a cut of 4, A
// and B are durable and C is pending.
std::map<std::string, std::string> DiskAfterCut(const std::vector<DiskOp>& ops, size_t cut, CutKind kind,
                                                std::mt19937& random,
                                                const std::map<std::string, std::string>& initial) {
    struct FileState {
        std::optional<std::string> durable;  // none: absent
        // Points into `ops`, which outlives the call, so no bytes are copied.
        std::vector<const DiskOp*> pending;  // not yet synced
    };
    std::map<std::string, FileState> files;
    for (const auto& [name, bytes] : initial) {
        files[name].durable = bytes;
    }
    // `cut` is a count of operations: 0 leaves just `initial`, and a value past the end replays
    // the whole log.
    for (size_t i = 0; i < cut && i < ops.size(); ++i) {
        const DiskOp& op = ops[i];
        if (op.kind == DiskOp::Kind::Acknowledged) {
            // A marker has no file name, so it must be skipped before the lookup below creates an
            // entry for it.
            continue;
        }
        FileState& state = files[op.file];
        switch (op.kind) {
            case DiskOp::Kind::Write:
            case DiskOp::Kind::Truncate:
                state.pending.push_back(&op);
                break;
            case DiskOp::Kind::Sync:
                // Order matters, since later writes may overlap earlier ones. A sync with nothing
                // pending does not create the file.
                for (const DiskOp* waiting : state.pending) {
                    if (!state.durable) {
                        state.durable.emplace();
                    }
                    Apply(*state.durable, *waiting);
                }
                state.pending.clear();
                break;
            case DiskOp::Kind::Delete:
                // Pending writes go along with the durable bytes, so a file created again under
                // this name starts out absent.
                state = {};
                break;
            case DiskOp::Kind::Acknowledged:
                break;
        }
    }
    std::map<std::string, std::string> disk;
    for (auto& [name, state] : files) {
        std::optional<std::string> image = state.durable;
        const size_t count = state.pending.size();
        // Both ends are included, so 3 pending operations keep 0 to 3. Each file draws its own
        // number: Prefix preserves order within a file, not between files. The draw happens for
        // every kind, which affects the sequence a seed produces.
        const size_t prefix = count == 0 ? 0 : std::uniform_int_distribution<size_t>(0, count)(random);
        for (size_t i = 0; i < count; ++i) {
            // An operation is kept or dropped whole. With Subset a later write can survive while
            // an earlier one is lost.
            const bool keep = kind == CutKind::All || (kind == CutKind::Prefix && i < prefix) ||
                              (kind == CutKind::Subset && (random() & 1U) != 0);
            if (keep) {
                if (!image) {
                    image.emplace();
                }
                Apply(*image, *state.pending[i]);
            }
        }
        // A kept truncation to 0 still makes the file present, with no bytes.
        if (image) {
            disk.emplace(name, std::move(*image));
        }
    }
    return disk;
}

// Counts `cut` as DiskAfterCut does, so the same value gives a disk and the save it must hold. The
// last marker wins, not the highest number.
int AcknowledgedBefore(const std::vector<DiskOp>& ops, size_t cut) {
    int save = 0;
    for (size_t i = 0; i < cut && i < ops.size(); ++i) {
        if (ops[i].kind == DiskOp::Kind::Acknowledged) {
            save = ops[i].save;
        }
    }
    return save;
}

}  // namespace test_support
