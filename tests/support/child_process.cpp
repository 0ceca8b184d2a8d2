// Child processes with piped output for integration tests.
#include "support/child_process.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>

#include <cstring>
#include <utility>

namespace testing_support {

// Forks and execs a program with stdout and stderr on two pipes, then turns their bytes into
// lines. ReadSome is the one reader: it polls both pipes, keeps an unfinished line per stream and
// passes complete ones to AddLine. WaitForLine and WaitForExit loop over ReadSome against a
// deadline, so output is collected only while one of them runs. A descriptor of -1 marks a closed
// stream, and a negative exit_status_ marks a child not yet reaped.
ChildProcess::ChildProcess(std::vector<std::string> argv) {
    int out_pipe[2];
    int err_pipe[2];
    if (pipe(out_pipe) != 0 || pipe(err_pipe) != 0) {
        return;
    }
    pid_ = fork();
    if (pid_ == 0) {
        dup2(out_pipe[1], STDOUT_FILENO);
        dup2(err_pipe[1], STDERR_FILENO);
        close(out_pipe[0]);
        close(err_pipe[0]);
        // dup2 made descriptors 1 and 2 copies of these, so the originals can go; one left open
        // would be inherited by the program.
        close(out_pipe[1]);
        close(err_pipe[1]);
        std::vector<char*> args;
        args.reserve(argv.size() + 1);
        for (auto& arg : argv) {
            args.push_back(arg.data());
        }
        args.push_back(nullptr);
        execv(args[0], args.data());
        // Reached only when execv fails. _exit skips the exit handlers and stdio buffers copied
        // from the parent, and WaitForExit then returns 127.
        _exit(127);
    }
    // The parent must drop its write ends, or read would never report end of file and WaitForExit
    // would run to its limit.
    close(out_pipe[1]);
    close(err_pipe[1]);
    out_fd_ = out_pipe[0];
    err_fd_ = err_pipe[0];
}

ChildProcess::~ChildProcess() {
    // Once the child is reaped its pid may belong to another process, so only an unreaped one is
    // killed; the waitpid leaves no zombie.
    if (pid_ > 0 && exit_status_ < 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    if (out_fd_ >= 0) {
        close(out_fd_);
    }
    if (err_fd_ >= 0) {
        close(err_fd_);
    }
}

bool ChildProcess::ReadSome(std::chrono::milliseconds limit) {
    // poll ignores a negative descriptor and leaves its revents at 0, so one closed stream needs
    // no special case.
    pollfd fds[2] = {{out_fd_, POLLIN, 0}, {err_fd_, POLLIN, 0}};
    if (out_fd_ < 0 && err_fd_ < 0) {
        return false;
    }
    if (poll(fds, 2, static_cast<int>(limit.count())) <= 0) {
        return false;
    }
    int* fd_of[2] = {&out_fd_, &err_fd_};
    std::string* partial_of[2] = {&out_partial_, &err_partial_};
    for (int i = 0; i < 2; ++i) {
        // A hang-up may come without POLLIN; reading anyway gives the 0 that closes the stream
        // below.
        if (*fd_of[i] < 0 || (fds[i].revents & (POLLIN | POLLHUP | POLLERR)) == 0) {
            continue;
        }
        char buffer[4096];
        const ssize_t n = read(*fd_of[i], buffer, sizeof buffer);
        if (n <= 0) {
            close(*fd_of[i]);
            *fd_of[i] = -1;
            // Output that ends without a newline still counts as a last line.
            if (!partial_of[i]->empty()) {
                AddLine(i, *partial_of[i]);
                partial_of[i]->clear();
            }
            continue;
        }
        partial_of[i]->append(buffer, static_cast<size_t>(n));
        size_t newline = 0;
        // One read can hold several lines: "a\nb\nc" adds "a" and "b" and keeps "c" for the next
        // read.
        while ((newline = partial_of[i]->find('\n')) != std::string::npos) {
            AddLine(i, partial_of[i]->substr(0, newline));
            partial_of[i]->erase(0, newline + 1);
        }
    }
    return true;
}

void ChildProcess::AddLine(int stream, std::string line) {
    stream_lines_[stream].push_back(line);
    lines_.push_back(std::move(line));
}

std::string ChildProcess::WaitForLine(const std::function<bool(const std::string&)>& match,
                                      std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (true) {
        for (; scanned_ < lines_.size(); ++scanned_) {
            if (match(lines_[scanned_])) {
                return lines_[scanned_++];
            }
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || (out_fd_ < 0 && err_fd_ < 0)) {
            return {};
        }
        ReadSome(left);
    }
}

int ChildProcess::WaitForExit(std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // The pipes are drained before waiting, since a child blocked on a full pipe would never exit.
    while (out_fd_ >= 0 || err_fd_ >= 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            return -1;
        }
        ReadSome(left);
    }
    while (std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        const pid_t done = waitpid(pid_, &status, WNOHANG);
        if (done == pid_) {
            // A death by signal is reported as 128 plus its number, so SIGKILL (9) gives 137.
            exit_status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            return exit_status_;
        }
        usleep(10000);
    }
    return -1;
}

void ChildProcess::Signal(int signal) {
    // With pid_ still -1, kill would signal every process it may reach.
    if (pid_ > 0 && exit_status_ < 0) {
        kill(pid_, signal);
    }
}

int FreeLoopbackPort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof address;
    int port = 0;
    // Port 0 lets the kernel choose; getsockname then reads the choice. The result is 0 when
    // either call fails.
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        port = ntohs(address.sin_port);
    }
    close(fd);
    return port;
}

}  // namespace testing_support
