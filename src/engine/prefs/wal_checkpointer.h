// A helper thread that copies the write-ahead log into the database file, off the main thread.
#pragma once

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace engine {

// Owns a second SQLite connection used only for PASSIVE checkpoints, which never block the writer.
// It touches nothing but the database file; errors wait in TakeError() for the main thread to log.
class WalCheckpointer {
  public:
    WalCheckpointer(std::string file, std::string vfs);
    ~WalCheckpointer();
    WalCheckpointer(const WalCheckpointer&) = delete;
    WalCheckpointer& operator=(const WalCheckpointer&) = delete;

    // Asks for a checkpoint and returns at once; requests while one runs merge into one more run.
    void Request();
    // Blocks until no checkpoint is running or asked for.
    void WaitIdle();
    // The latest checkpoint failure since the previous call; empty when there was none.
    std::string TakeError();
    // Checkpoints that ran to the end of the log.
    int CompletedCount();

  private:
    void Run();

    const std::string file_;
    const std::string vfs_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    bool requested_ = false;
    bool running_ = false;
    bool stopping_ = false;
    int completed_ = 0;
    std::string error_;
    std::thread thread_;  // last: starts after every field above is ready
};

}  // namespace engine
