// The installed service set: a set without a log still takes log lines, and the empty slots are named.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/log.h"
#include "platform/services.h"

namespace {

class LineList final : public platform::Log {
  public:
    void Write(platform::LogLevel /*level*/, std::string_view text) override { lines.emplace_back(text); }
    std::vector<std::string> lines;
};

TEST(PlatformServices, ASetWithoutALogDropsLinesAndALogInstalledLaterGetsThem) {
    const platform::Services saved = platform::Current();
    platform::Install({});
    ASSERT_NE(platform::Current().log, nullptr);
    platform::LogError("dropped");
    LineList log;
    platform::Install({.log = &log});
    platform::LogInfo("kept");
    platform::Install(saved);
    EXPECT_EQ(log.lines, std::vector<std::string>{"kept"});
}

TEST(PlatformServices, EmptySlotsAreNamedInOrderAndFilledFromTheFallback) {
    LineList given;
    LineList fallback;
    const std::vector<std::string_view> missing = platform::MissingServices({.log = &given});
    EXPECT_EQ(missing, (std::vector<std::string_view>{"clock", "random", "prefs", "http", "urls", "scenes",
                                                      "tasks", "localization", "input", "audio", "json",
                                                      "resources", "purchases"}));
    EXPECT_EQ(platform::FillMissing({.log = &given}, {.log = &fallback}).log, &given);
    EXPECT_EQ(platform::FillMissing({}, {.log = &fallback}).log, &fallback);
}

}  // namespace
