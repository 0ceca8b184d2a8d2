// The real starhold-server binary: it reports its port, answers, stops cleanly on signals, serves HTTPS with
// a given certificate and exits with the documented codes.
#include <fcntl.h>
#include <httplib.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>
#include <vector>

#include "server/companion_server.h"
#include "test_support.h"

// Runs the server binary as a child process and judges it from outside, by its stdout lines, HTTP
// replies, stderr text and exit code. ServerProcess owns the child and the read end of its stdout
// pipe, and the fixture supplies a temporary folder for the content and the stderr file. Tests
// that talk to the server pass port 0 and must read the listening line first, since it tells them
// which port was chosen; they then send a signal and wait for the exit. Tests of failed starts
// only wait for the exit code and search stderr.
extern char** environ;

namespace server {
namespace {

using namespace std::chrono_literals;

// The binary as a child process: stdout through a pipe (for the listening lines), stderr into a file.
class ServerProcess {
  public:
    // A failed pipe or spawn does not throw: pid_ stays or becomes -1, and callers find out
    // through Started.
    ServerProcess(const std::vector<std::string>& args, const std::filesystem::path& stderr_file)
        : stderr_file_(stderr_file) {
        int fds[2];
        // Close-on-exec keeps the two original descriptors out of the new program. The copy that
        // dup2 puts on stdout does not inherit the flag, so it stays open there.
        if (pipe2(fds, O_CLOEXEC) != 0) {
            return;
        }
        out_fd_ = fds[0];
        std::vector<std::string> argv_strings = {STARHOLD_SERVER_BINARY};
        argv_strings.insert(argv_strings.end(), args.begin(), args.end());
        std::vector<char*> argv;
        // The pointers refer to the strings inside argv_strings, so the loop goes by reference and
        // the vector must not change until the spawn is done.
        for (auto& arg : argv_strings) {
            argv.push_back(arg.data());
        }
        argv.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        // O_TRUNC empties the file at each start, so a test that launches several processes in
        // turn reads only the latest one's messages.
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, stderr_file.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
            pid_ = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        // The parent has to drop its write end, or the pipe would never report end of file after
        // the child exits and ReadLine would wait out its whole timeout.
        close(fds[1]);
    }

    // Covers tests that leave early through a failed ASSERT: the child is killed and then reaped,
    // so it does not linger as a zombie. After a successful WaitExit pid_ is -1 and this step is
    // skipped.
    ~ServerProcess() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (out_fd_ >= 0) {
            close(out_fd_);
        }
    }

    // A copy would kill the same process and close the same descriptor a second time.
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    bool Started() const { return pid_ > 0; }

    // The next stdout line, or none when it does not come within `timeout` or the process ends.
    std::optional<std::string> ReadLine(std::chrono::milliseconds timeout) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        std::string line;
        while (std::chrono::steady_clock::now() < deadline) {
            pollfd pfd{out_fd_, POLLIN, 0};
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            // The remaining time is rounded down to whole milliseconds and may already have
            // passed. A negative timeout would make poll wait without limit, so the value is
            // raised to at least 1.
            if (poll(&pfd, 1, static_cast<int>(std::max<long long>(left.count(), 1))) <= 0) {
                continue;
            }
            char c = 0;
            // One byte at a time, so nothing after the newline is taken from the pipe and a second
            // call finds the next line intact. At end of file an unfinished line is dropped.
            if (read(out_fd_, &c, 1) != 1) {
                return std::nullopt;
            }
            if (c == '\n') {
                return line;
            }
            line += c;
        }
        return std::nullopt;
    }

    // Valid only between a successful start and the WaitExit that reaps the child: outside that
    // span pid_ is -1, which kill does not treat as a single process.
    void Signal(int signal_number) const { kill(pid_, signal_number); }

    // The exit code, or none when the process neither exits normally within `timeout`.
    std::optional<int> WaitExit(std::chrono::milliseconds timeout) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (std::chrono::steady_clock::now() < deadline) {
            int status = 0;
            // WNOHANG returns 0 while the child still runs, so the loop checks again every 10 ms
            // until the deadline.
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                // Once reaped, the process id may be given to another process, so it is forgotten
                // here and the destructor cannot kill a stranger.
                pid_ = -1;
                return WIFEXITED(status) ? std::optional<int>(WEXITSTATUS(status)) : std::nullopt;
            }
            std::this_thread::sleep_for(10ms);
        }
        return std::nullopt;
    }

    std::string Stderr() const {
        std::ifstream in(stderr_file_);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

  private:
    std::filesystem::path stderr_file_;
    pid_t pid_ = -1;
    int out_fd_ = -1;
};

// The port of a "listening on [https://]127.0.0.1:PORT" line, or 0.
int ListeningPort(const std::optional<std::string>& line, bool https) {
    static const std::regex kPlain(R"(listening on 127\.0\.0\.1:(\d+))");
    static const std::regex kTls(R"(listening on https://127\.0\.0\.1:(\d+))");
    std::smatch m;
    if (!line || !std::regex_match(*line, m, https ? kTls : kPlain)) {
        return 0;
    }
    return std::stoi(m[1].str());
}

class ServerProcessTest : public ::testing::Test {
  protected:
    void SetUp() override {
        content_ = temp_.Path() / "content";
        std::filesystem::create_directories(content_);
        server_test::WriteFile(content_ / "play.txt", "https://store.example.com/apps/starhold");
    }

    std::filesystem::path StderrFile() const { return temp_.Path() / "stderr.txt"; }

    // Outlives the ServerProcess objects local to a test body, so the child is gone before its
    // folder is removed.
    server_test::TempDir temp_;
    std::filesystem::path content_;
};

class StopSignalTest : public ServerProcessTest, public ::testing::WithParamInterface<int> {};

TEST_P(StopSignalTest, ReportsItsPortAnswersAndStopsCleanly) {
    ServerProcess process({"--port", "0", "--content", content_.string()}, StderrFile());
    ASSERT_TRUE(process.Started());
    const auto line = process.ReadLine(10s);
    const int port = ListeningPort(line, false);
    ASSERT_GT(port, 0) << line.value_or("(no line)") << "\n" << process.Stderr();

    httplib::Client client("127.0.0.1", port);
    const auto res = client.Get("/");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_TRUE(server_test::ParseReplyTime(res->body)) << res->body;
    client.stop();

    process.Signal(GetParam());
    // A child killed by the signal itself yields no exit code, so the comparison with 0 holds only
    // if the binary handles the signal and exits by itself.
    EXPECT_EQ(process.WaitExit(20s), 0) << process.Stderr();
    EXPECT_NE(process.Stderr().find("http GET / 200"), std::string::npos) << process.Stderr();
}

// Runs the test body once for each of the two signals.
INSTANTIATE_TEST_SUITE_P(Signals, StopSignalTest, ::testing::Values(SIGTERM, SIGINT));

TEST_F(ServerProcessTest, ServesHttpsWithTheGivenCertificate) {
    if (std::system("openssl version >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "openssl is not installed";
    }
    const auto cert = temp_.Path() / "cert.pem";
    const auto key = temp_.Path() / "key.pem";
    // -nodes leaves the key unencrypted, so the server needs no passphrase to load it. The single
    // quotes keep each path in one piece for the shell.
    const std::string make_cert =
        "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 -keyout '" + key.string() +
        "' -out '" + cert.string() + "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(make_cert.c_str()), 0);

    ServerProcess process({"--port", "0", "--content", content_.string(), "--tls-cert", cert.string(),
                           "--tls-key", key.string(), "--tls-port", "0"},
                          StderrFile());
    ASSERT_TRUE(process.Started());
    // The order of the reads matters: the plain HTTP line is expected first and the HTTPS line
    // second.
    const auto plain_line = process.ReadLine(10s);
    ASSERT_GT(ListeningPort(plain_line, false), 0) << plain_line.value_or("(no line)") << process.Stderr();
    const auto tls_line = process.ReadLine(10s);
    const int tls_port = ListeningPort(tls_line, true);
    ASSERT_GT(tls_port, 0) << tls_line.value_or("(no line)") << process.Stderr();

    httplib::SSLClient client("127.0.0.1", tls_port);
    client.enable_server_certificate_verification(false);  // self-signed
    const auto time = client.Get("/");
    ASSERT_TRUE(time) << httplib::to_string(time.error());
    EXPECT_EQ(time->status, 200);
    EXPECT_TRUE(server_test::ParseReplyTime(time->body)) << time->body;
    const auto file = client.Get("/play.txt");
    ASSERT_TRUE(file);
    EXPECT_EQ(file->body, "https://store.example.com/apps/starhold");
    client.stop();

    process.Signal(SIGTERM);
    EXPECT_EQ(process.WaitExit(20s), 0) << process.Stderr();
}

TEST_F(ServerProcessTest, PortInUseExitsWithOne) {
    ServerOptions options;
    options.port = 0;
    options.content_dir = content_;
    // Bound to a free port and kept alive to the end of the test, so the child that is given the
    // same port cannot bind it.
    CompanionServer holder(options, [](std::string_view) {});
    ASSERT_EQ(holder.Bind().status, BindStatus::Ok);

    ServerProcess process({"--port", std::to_string(holder.HttpPort()), "--content", content_.string()},
                          StderrFile());
    ASSERT_TRUE(process.Started());
    EXPECT_EQ(process.WaitExit(10s), 1);
    EXPECT_NE(process.Stderr().find("already in use"), std::string::npos) << process.Stderr();
}

TEST_F(ServerProcessTest, BadCommandLineExitsWithTwoAndUsage) {
    // The first two lines are malformed; the last two are well formed but name paths that do not
    // exist. All four must end with 2, which sets them apart from the 1 of a port in use.
    const std::vector<std::vector<std::string>> cases = {
        {"--bogus"},
        {"--port", "http"},
        {"--content", (temp_.Path() / "no-such-folder").string()},
        {"--tls-cert", (temp_.Path() / "missing.pem").string(), "--tls-key",
         (temp_.Path() / "missing.pem").string()},
    };
    for (const auto& args : cases) {
        ServerProcess process(args, StderrFile());
        ASSERT_TRUE(process.Started());
        EXPECT_EQ(process.WaitExit(10s), 2) << args[0];
        EXPECT_NE(process.Stderr().find("usage: starhold-server"), std::string::npos) << args[0];
    }
}

}  // namespace
}  // namespace server
