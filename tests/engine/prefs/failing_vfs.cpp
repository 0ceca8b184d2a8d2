// Fault-injecting SQLite VFS: a thin shim over the platform's default VFS.
#include "failing_vfs.h"

#include <sqlite3.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>

namespace test_support {

namespace {

// Registers two SQLite VFSes that pass calls on to the platform's default one and can make some of
// them fail on demand. The first call of a name function fills in and registers both. SQLite then
// opens files through OpenWith, which places the real file behind a ShimFile header, and later
// calls on that file go through a method table whose functions unwrap it with Real. Write, Sync
// and ShmMap look at process-wide flags before forwarding, so a switch also takes effect on files
// that are already open.
std::atomic<bool> g_disk_full{false};
std::atomic<bool> g_shm_full{false};
std::atomic<int> g_syncs{0};
sqlite3_vfs* g_real = nullptr;
sqlite3_vfs g_vfs{};
sqlite3_vfs g_vfs_without_shm{};

// Our file header comes first; the real VFS's file lives right behind it in the same allocation.
struct ShimFile {
    sqlite3_file base;
    sqlite3_file* real;
};

// The cast works because base is the first member of ShimFile, so SQLite's file pointer is also
// the shim's address. OpenWith must have set real first.
sqlite3_file* Real(sqlite3_file* file) {
    return reinterpret_cast<ShimFile*>(file)->real;
}

int Close(sqlite3_file* f) {
    return Real(f)->pMethods->xClose(Real(f));
}
int Read(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset) {
    return Real(f)->pMethods->xRead(Real(f), buffer, amount, offset);
}
int Write(sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset) {
    // Refused before the real file is touched, so no partial data lands. Truncate has no such
    // check and still works while the flag is on.
    if (g_disk_full) {
        return SQLITE_FULL;
    }
    return Real(f)->pMethods->xWrite(Real(f), buffer, amount, offset);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
    return Real(f)->pMethods->xTruncate(Real(f), size);
}
int Sync(sqlite3_file* f, int flags) {
    if (g_disk_full) {
        return SQLITE_IOERR_FSYNC;
    }
    // A sync refused above is not counted, but one that the real VFS then fails is, because the
    // count rises before the call.
    ++g_syncs;
    return Real(f)->pMethods->xSync(Real(f), flags);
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
int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    // The check ignores region and extend, so even a request for an existing region fails while
    // the flag is on.
    if (g_shm_full) {
        errno = ENOSPC;  // SQLite reads the reason from errno, as after a real ftruncate
        return SQLITE_IOERR_SHMSIZE;
    }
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
    return Real(f)->pMethods->xFetch(Real(f), offset, amount, out);
}
int Unfetch(sqlite3_file* f, sqlite3_int64 offset, void* pointer) {
    return Real(f)->pMethods->xUnfetch(Real(f), offset, pointer);
}

// The initialisers are positional and must follow the member order of sqlite3_io_methods. Version
// 3 tells SQLite that it may call the shared-memory methods as well as Fetch and Unfetch.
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

// Version 1 methods have no shared memory, like file systems that cannot hold WAL's index.
const sqlite3_io_methods kMethodsWithoutShm = {1,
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
                                               nullptr,
                                               nullptr,
                                               nullptr,
                                               nullptr,
                                               nullptr,
                                               nullptr};

int OpenWith(const sqlite3_io_methods* methods, sqlite3_filename name, sqlite3_file* file, int flags,
             int* out_flags) {
    auto* shim = reinterpret_cast<ShimFile*>(file);
    // The real file starts at the first byte past the header. With 8-byte pointers the header
    // takes 16 bytes, so a real VFS that asks for 120 needs a block of 136, the sum put into
    // szOsFile. SQLite owns that block, so Close has nothing to free.
    shim->real = reinterpret_cast<sqlite3_file*>(shim + 1);
    const int code = g_real->xOpen(g_real, name, shim->real, flags, out_flags);
    // SQLite calls xClose only when pMethods is set, so leave it null when the real open failed.
    shim->base.pMethods = (code == SQLITE_OK && shim->real->pMethods != nullptr) ? methods : nullptr;
    return code;
}
int Open(sqlite3_vfs* /*vfs*/, sqlite3_filename name, sqlite3_file* file, int flags, int* out_flags) {
    return OpenWith(&kMethods, name, file, flags, out_flags);
}
int OpenWithoutShm(sqlite3_vfs* /*vfs*/, sqlite3_filename name, sqlite3_file* file, int flags,
                   int* out_flags) {
    return OpenWith(&kMethodsWithoutShm, name, file, flags, out_flags);
}
// This and the other VFS-level functions pass g_real instead of the shim they were called on,
// because the real functions may read their own fields through that argument.
int Delete(sqlite3_vfs* /*vfs*/, const char* name, int sync_dir) {
    return g_real->xDelete(g_real, name, sync_dir);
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

}  // namespace

const char* FailingVfsName() {
    static std::once_flag once;
    // SQLite keeps the registered pointers, so the structs are globals and are filled just once,
    // however many tests or threads ask for a name.
    std::call_once(once, [] {
        g_real = sqlite3_vfs_find(nullptr);
        g_vfs.iVersion = 2;
        g_vfs.szOsFile = static_cast<int>(sizeof(ShimFile)) + g_real->szOsFile;
        g_vfs.mxPathname = g_real->mxPathname;
        g_vfs.zName = "starhold-failing";
        g_vfs.xOpen = Open;
        g_vfs.xDelete = Delete;
        g_vfs.xAccess = Access;
        g_vfs.xFullPathname = FullPathname;
        g_vfs.xRandomness = Randomness;
        g_vfs.xSleep = Sleep;
        g_vfs.xCurrentTime = CurrentTime;
        g_vfs.xGetLastError = GetLastError;
        g_vfs.xCurrentTimeInt64 = CurrentTimeInt64;
        // The 0 leaves the platform's VFS as the default, so a connection gets the shim only by
        // asking for its name.
        sqlite3_vfs_register(&g_vfs, 0);
        // Copied once the fields are filled, so the second VFS shares the functions and differs
        // only in its name and xOpen.
        g_vfs_without_shm = g_vfs;
        g_vfs_without_shm.zName = "starhold-no-shm";
        g_vfs_without_shm.xOpen = OpenWithoutShm;
        sqlite3_vfs_register(&g_vfs_without_shm, 0);
    });
    return g_vfs.zName;
}

const char* NoSharedMemoryVfsName() {
    // Called for its side effect: until the registration has run, zName is null.
    FailingVfsName();
    return g_vfs_without_shm.zName;
}

void SetShmFull(bool full) {
    g_shm_full = full;
}

// Acts on both VFSes and outlasts the test that sets it, so switch it off before other code needs
// real writes.
void SetDiskFull(bool full) {
    g_disk_full = full;
}

// Nothing resets the count, so compare two readings: 7 before a flush and 9 after it mean 2 syncs.
int SyncCount() {
    return g_syncs;
}

}  // namespace test_support
