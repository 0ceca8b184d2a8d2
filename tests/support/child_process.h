// Runs a program of ours as a child process for integration tests, reading its output line by line.
#pragma once

#include <sys/types.h>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace testing_support {

class ChildProcess {
  public:
    // Starts `argv[0]` with its arguments; stdout and stderr are read through pipes.
    explicit ChildProcess(std::vector<std::string> argv);
    ~ChildProcess();  // kills a child still running
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool Started() const { return pid_ > 0; }
    // Reads lines (of either stream) until one satisfies `match` or the time passes; the matching line, or
    // empty on time-out or end of output.
    std::string WaitForLine(const std::function<bool(const std::string&)>& match,
                            std::chrono::milliseconds limit);
    // Every line read so far, stdout and stderr interleaved as they arrived.
    const std::vector<std::string>& Lines() const { return lines_; }
    // The lines of one stream only.
    const std::vector<std::string>& OutLines() const { return stream_lines_[0]; }
    const std::vector<std::string>& ErrLines() const { return stream_lines_[1]; }
    // Reads until both streams close, then reaps the child; its exit status, or -1 after the time limit.
    int WaitForExit(std::chrono::milliseconds limit);
    void Signal(int signal);

  private:
    bool ReadSome(std::chrono::milliseconds limit);
    void AddLine(int stream, std::string line);

    pid_t pid_ = -1;
    int out_fd_ = -1;
    int err_fd_ = -1;
    std::string out_partial_;
    std::string err_partial_;
    std::vector<std::string> lines_;
    std::vector<std::string> stream_lines_[2];  // stdout, stderr
    size_t scanned_ = 0;
    int exit_status_ = -1;
};

// A loopback port that was free a moment ago (bound to port 0, then released).
int FreeLoopbackPort();

}  // namespace testing_support
