// Background PASSIVE checkpoints for the preference store.
#include "engine/prefs/wal_checkpointer.h"

#include <sqlite3.h>

#include <utility>

#include "engine/prefs/sqlite_handle.h"

namespace engine {

// One worker thread sleeps until a checkpoint is requested, runs it on its own connection and
// publishes the outcome. The flags, the count and the error text are shared with callers under
// mutex_, while the connection stays local to the thread. The mutex is released during SQLite
// work, so Request() does not wait for disk access.
WalCheckpointer::WalCheckpointer(std::string file, std::string vfs)
    : file_(std::move(file)), vfs_(std::move(vfs)), thread_([this] { Run(); }) {}

WalCheckpointer::~WalCheckpointer() {
    {
        std::lock_guard lock(mutex_);
        // The worker tests this flag before any request, so a request still waiting is dropped,
        // while a checkpoint already running is finished before join() returns.
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void WalCheckpointer::Request() {
    {
        std::lock_guard lock(mutex_);
        requested_ = true;
    }
    wake_.notify_one();
}

void WalCheckpointer::WaitIdle() {
    std::unique_lock lock(mutex_);
    // Testing requested_ as well makes a wait right after Request() hold even if the worker has
    // not woken yet.
    idle_.wait(lock, [this] { return (!requested_ && !running_) || stopping_; });
}

std::string WalCheckpointer::TakeError() {
    std::lock_guard lock(mutex_);
    // Taking the text also clears it, so each failure is handed out once.
    return std::exchange(error_, {});
}

int WalCheckpointer::CompletedCount() {
    std::lock_guard lock(mutex_);
    return completed_;
}

void WalCheckpointer::Run() {
    // The connection is opened lazily on this thread so opening costs the main thread nothing.
    SqliteConnection connection;
    std::unique_lock lock(mutex_);
    while (true) {
        // The condition is checked before sleeping, so a request made before the thread got here
        // is not lost.
        wake_.wait(lock, [this] { return requested_ || stopping_; });
        if (stopping_) {
            break;
        }
        // Cleared before the work starts: a request arriving during the run sets it again and
        // causes another run.
        requested_ = false;
        running_ = true;
        lock.unlock();
        std::string problem;
        bool complete = false;
        if (!connection.IsOpen()) {
            const int code = connection.Open(file_, vfs_);
            // The copy into the database file must itself be durable before the log is reused.
            if (code != SQLITE_OK || connection.Exec("PRAGMA synchronous=FULL") != SQLITE_OK) {
                problem = "cannot open the store for checkpoints: " +
                          DescribeSqliteError(code, connection.ErrorMessage());
                // Closing makes IsOpen() false, so this round skips the checkpoint and the next
                // request tries to open again.
                connection.Close();
            }
        }
        if (connection.IsOpen()) {
            int log_frames = 0;
            int copied_frames = 0;
            const int code = sqlite3_wal_checkpoint_v2(connection.Get(), nullptr, SQLITE_CHECKPOINT_PASSIVE,
                                                       &log_frames, &copied_frames);
            if (code == SQLITE_OK) {
                // A PASSIVE checkpoint can return SQLITE_OK after copying only part of the log,
                // for instance because of a reader. With 40 of 100 frames copied it is no error,
                // but it is not counted.
                complete = copied_frames == log_frames;
            } else if (code != SQLITE_BUSY) {  // busy: another checkpoint runs; the next request retries
                problem = "checkpoint failed: " + DescribeSqliteError(code, connection.ErrorMessage());
            }
        }
        lock.lock();
        running_ = false;
        completed_ += complete ? 1 : 0;
        // A later success leaves an earlier error in place until TakeError() collects it.
        if (!problem.empty()) {
            error_ = std::move(problem);
        }
        // With a new request waiting the worker is not idle, so waiters sleep through the next run
        // too.
        if (!requested_) {
            idle_.notify_all();
        }
    }
    idle_.notify_all();
}

}  // namespace engine
