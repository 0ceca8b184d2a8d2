// The headless game against the real companion server: first start, second start, a server that comes late.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/child_process.h"

namespace {

using namespace std::chrono_literals;
using testing_support::ChildProcess;

// Runs the game binary as a child process against a server process on loopback and judges both by
// the lines they print. The fixture gives each test a fresh data folder under root_, which carries
// the saved state from one run of the game to the next within that test. The first test runs the
// same script twice on one folder and compares the two outputs. The second starts the game while
// nothing listens on its port, brings the server up later and ends the game with a signal.
bool StartsWith(const std::string& line, const std::string& prefix) {
    return line.rfind(prefix, 0) == 0;
}

class HeadlessGame : public testing::Test {
  protected:
    void SetUp() override {
        // The process id and the test's name keep runs that overlap out of each other's folder;
        // what an earlier process with the same id left behind is removed before use.
        root_ = std::filesystem::temp_directory_path() /
                ("starhold-it-" + std::to_string(getpid()) + "-" +
                 testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "data");
    }
    void TearDown() override { std::filesystem::remove_all(root_); }

    // Starts the server on `port` (0: any) and returns the port it reports.
    int StartServer(int port) {
        server_ = std::make_unique<ChildProcess>(
            std::vector<std::string>{STARHOLD_SERVER_BIN, "--port", std::to_string(port)});
        const std::string line = server_->WaitForLine(
            [](const std::string& l) { return StartsWith(l, "listening on 127.0.0.1:"); }, 10s);
        return line.empty() ? 0 : std::stoi(line.substr(std::string("listening on 127.0.0.1:").size()));
    }

    std::vector<std::string> GameArgs(int port) const {
        return {STARHOLD_GAME_BIN, "--headless",
                "--data-dir",      (root_ / "data").string(),
                "--services-url",  "http://127.0.0.1:" + std::to_string(port) + "/"};
    }

    // Runs the game with a scenario to its end; its output lines.
    std::vector<std::string> RunScript(int port, const std::string& script) {
        const std::filesystem::path file = root_ / "scenario.txt";
        // The temporary stream is destroyed at the end of this statement, so the script is flushed
        // and closed before the game starts and reads it.
        std::ofstream(file) << script;
        std::vector<std::string> args = GameArgs(port);
        args.insert(args.end(), {"--script", file.string()});
        ChildProcess game(args);
        EXPECT_EQ(game.WaitForExit(60s), 0);
        return game.Lines();
    }

    // Compares whole lines, while Has compares only the beginning, for lines whose tail varies
    // from run to run, such as the time.
    static int Count(const std::vector<std::string>& lines, const std::string& line) {
        return static_cast<int>(std::count(lines.begin(), lines.end(), line));
    }
    static bool Has(const std::vector<std::string>& lines, const std::string& prefix) {
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& l) { return StartsWith(l, prefix); });
    }

    std::filesystem::path root_;
    std::unique_ptr<ChildProcess> server_;
};

TEST_F(HeadlessGame, FirstAndSecondStartAgainstTheServer) {
    const int port = StartServer(0);
    ASSERT_GT(port, 0);
    const std::string script = "seconds 30\nlog\npref last_succ_srv\nprofile\n";

    const std::vector<std::string> first = RunScript(port, script);
    for (const char* line :
         {"[info] Base: Waiting for time server...", "[info] TimeClient: Connecting...",
          "[error] TimeClient: error", "[info] Base:  First launch! Creating initial data...",
          "[info] RESTARTING!", "[info] Base: Waiting for player...", "[info] LoadMainPlanets end."}) {
        // At least one is enough, because a step may be logged again after the restart; the
        // restart itself is counted exactly below.
        EXPECT_GE(Count(first, line), 1) << line;
    }
    EXPECT_TRUE(Has(first, "[info] TimeClient: Time="));
    EXPECT_EQ(Count(first, "[info] RESTARTING!"), 1);
    // The secure address fails against the plain server; the plain one answers and is remembered.
    EXPECT_EQ(Count(first, "last_succ_srv=1"), 1);
    EXPECT_TRUE(Has(first, "{\"gameplay\":"));

    // Uses the same root_ as the first run, so this start finds the profile and the server choice
    // stored by it.
    const std::vector<std::string> second = RunScript(port, script);
    EXPECT_EQ(Count(second, "[info] RESTARTING!"), 0);
    EXPECT_EQ(Count(second, "[error] TimeClient: error"), 0);  // the plain address is tried first now
    EXPECT_TRUE(Has(second, "[info] Loaded data. Last used game VERSION = "));
    EXPECT_EQ(Count(second, "[info] LoadMainPlanets end."), 1);
    // The end of the first run saved the starting gold it granted.
    EXPECT_EQ(Count(first, "[warning] Adding free gold: 90"), 1);
    EXPECT_EQ(Count(second, "[warning] Adding free gold: 90"), 0);
}

TEST_F(HeadlessGame, KeepsRetryingUntilTheServerComesUpAndSavesOnStop) {
    // The game takes its server address at launch, so the port number has to be known before any
    // server holds it.
    const int port = testing_support::FreeLoopbackPort();
    ASSERT_GT(port, 0);
    std::vector<std::string> args = GameArgs(port);
    // No script is passed here, so nothing ends the run by itself; the test follows the echoed log
    // and stops the game with SIGTERM.
    args.push_back("--verbose");
    ChildProcess game(args);
    ASSERT_TRUE(game.Started());
    for (int attempt = 0; attempt < 3; ++attempt) {
        ASSERT_FALSE(
            game.WaitForLine([](const std::string& l) { return l == "[error] TimeClient: error"; }, 20s)
                .empty());
    }

    // The server must take the very port the game was given. As the game has already logged errors
    // by now, the time it receives below can only come from a retry.
    ASSERT_EQ(StartServer(port), port);
    EXPECT_FALSE(
        game.WaitForLine([](const std::string& l) { return StartsWith(l, "[info] TimeClient: Time="); }, 20s)
            .empty());
    // The first launch restarts once and then starts.
    EXPECT_FALSE(
        game.WaitForLine([](const std::string& l) { return l == "[info] RESTARTING!"; }, 20s).empty());
    EXPECT_FALSE(
        game.WaitForLine([](const std::string& l) { return l == "[info] LoadMainPlanets end."; }, 20s)
            .empty());

    // Exit status 0 shows that the game shut down in order instead of being killed by the signal;
    // the save is looked for once the process has ended.
    game.Signal(SIGTERM);
    EXPECT_EQ(game.WaitForExit(20s), 0);
    EXPECT_GE(std::count(game.Lines().begin(), game.Lines().end(), "[info] SaveCurrentData..."), 1);
}

}  // namespace
