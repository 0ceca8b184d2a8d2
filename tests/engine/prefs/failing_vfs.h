// A SQLite VFS for tests that forwards to the real one but can refuse writes like a full disk.
#pragma once

namespace test_support {

// Name of the VFS (registered on first use, not as the default).
const char* FailingVfsName();
// A VFS whose files offer no shared memory, so SQLite cannot run them in WAL mode.
const char* NoSharedMemoryVfsName();
// While on, every write returns SQLITE_FULL and every sync SQLITE_IOERR_FSYNC.
void SetDiskFull(bool full);
// While on, mapping the shared-memory index fails as on a disk with no room for the -shm file.
void SetShmFull(bool full);
// Number of syncs that reached the real file system (to count fsyncs per flush).
int SyncCount();

}  // namespace test_support
