// The system URL opener starts a real handler process: one argument, no shell, and it never waits for it.
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "engine/log/memory_log.h"
#include "engine/prefs/temp_dir.h"
#include "engine/system/system_url_opener.h"
#include "platform/services.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const std::string kHandler = std::string(STARHOLD_TESTS_DIR) + "/fake_url_handler.sh";

class SystemUrlOpenerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::Install({.log = &log_});
        log_file_ = dir_.Path() / "handler.log";
        setenv("STARHOLD_URL_LOG", log_file_.c_str(), 1);
        unsetenv("STARHOLD_URL_SLEEP");
        unsetenv("STARHOLD_URL_EXIT");
    }
    // The environment belongs to the whole process, so a sleep or exit status left behind would
    // change the handler in later tests.
    void TearDown() override {
        unsetenv("STARHOLD_URL_LOG");
        unsetenv("STARHOLD_URL_SLEEP");
        unsetenv("STARHOLD_URL_EXIT");
        platform::Install({});
    }
    // What the handler wrote: its argument count, then one argument per line; empty if it never ran.
    std::string WaitForHandlerLog() const {
        // The handler runs on its own, so its file is polled every 5 ms; the 10 s limit keeps a
        // handler that never starts from hanging the test.
        const auto deadline = Clock::now() + std::chrono::seconds(10);
        while (!fs::exists(log_file_) && Clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return test_support::ReadBytes(log_file_);
    }

    engine::MemoryLog log_;
    test_support::ScratchDir dir_;
    fs::path log_file_;
};

TEST_F(SystemUrlOpenerTest, PassesTheAddressAsOneArgumentWithoutAShell) {
    const fs::path marker = dir_.Path() / "pwned";
    // Every character a shell would act on, none of which may act here.
    const std::string url =
        "https://example.com/p?a=1&b=$(touch${IFS}" + marker.string() + ");c='q'|d=`id`;e=\"x\"#f\\g";
    engine::SystemUrlOpener opener(kHandler);
    // The ${IFS} would expand to a blank in a shell, which lets the command carry a separator
    // although an address with a literal space is refused.
    ASSERT_TRUE(opener.Open(url));
    EXPECT_EQ(WaitForHandlerLog(), "1\n" + url + "\n");
    // The marker would exist only if something had run the touch command inside the address.
    EXPECT_FALSE(fs::exists(marker));
}

TEST_F(SystemUrlOpenerTest, DoesNotWaitForAHandlerThatStays) {
    setenv("STARHOLD_URL_SLEEP", "3", 1);
    const auto start = Clock::now();
    {
        engine::SystemUrlOpener opener(kHandler);
        ASSERT_TRUE(opener.Open("https://example.com/store"));
        EXPECT_EQ(opener.RunningHandlers(), 1U);
    }  // the destructor collects only ended handlers
    // The handler sleeps 3 s, so finishing under 2 s proves that neither Open nor the destructor
    // waited for it; the clock is read after the block so that the destructor counts too.
    EXPECT_LT(std::chrono::duration<double>(Clock::now() - start).count(), 2.0);
}

TEST_F(SystemUrlOpenerTest, ReportsHandlersThatFailOrCannotStart) {
    setenv("STARHOLD_URL_EXIT", "3", 1);
    {
        engine::SystemUrlOpener opener(kHandler);
        ASSERT_TRUE(opener.Open("https://example.com/a"));
        WaitForHandlerLog();
        // The destructor reports a handler's status only if it has already ended, so the script
        // needs time to exit after writing its log.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));  // let the script exit
    }
    EXPECT_TRUE(log_.Contains("URL opener: the handler exited with status 3"));

    engine::SystemUrlOpener missing("starhold-no-such-url-handler");
    // A program that cannot be started is known by the time Open returns, unlike a failing exit
    // status, which shows up only when the handler is collected.
    EXPECT_FALSE(missing.Open("https://example.com/b"));
    EXPECT_TRUE(log_.Contains("URL opener: cannot start starhold-no-such-url-handler"));
}

TEST_F(SystemUrlOpenerTest, RefusedAddressesStartNothing) {
    engine::SystemUrlOpener opener(kHandler);
    EXPECT_FALSE(opener.Open("file:///etc/passwd"));
    EXPECT_FALSE(opener.Open("--help"));
    EXPECT_EQ(opener.RunningHandlers(), 0U);
    // The pause gives a handler started by mistake time to write its file; checking at once could
    // miss it.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(fs::exists(log_file_));
}

}  // namespace
