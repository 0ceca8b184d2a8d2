// The harness fails a test whose game logs a warning or error the test did not declare, and one whose
// declared line never came.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "support/game_harness.h"

namespace starhold {
namespace {

using testing_support::GameHarness;

// No time server: the game logs "TimeClient: error" at each attempt.
void RunWithoutServer(GameHarness& game) {
    game.Boot();
    game.RunFrames(60 * 10);
}

TEST(HarnessLog, AnUndeclaredErrorFailsTheTest) {
    EXPECT_NONFATAL_FAILURE(
        {
            GameHarness game;
            RunWithoutServer(game);
        },
        "game log: undeclared error line \"TimeClient: error\" (");
}

TEST(HarnessLog, ADeclaredLineThatNeverComesFailsTheTest) {
    EXPECT_NONFATAL_FAILURE(
        {
            GameHarness game;
            game.ExpectLog(platform::LogLevel::Error, "TimeClient: error");
            game.ExpectLog(platform::LogLevel::Warning, "Fixing asteroids array...");
            RunWithoutServer(game);
        },
        "game log: declared warning line \"Fixing asteroids array...\" was never written");
}

TEST(HarnessLog, DeclaredLinesPass) {
    GameHarness game;
    game.ExpectLog(platform::LogLevel::Error, "TimeClient: error");
    RunWithoutServer(game);
    EXPECT_GE(game.CountLog("TimeClient: error"), 2);
    EXPECT_TRUE(game.LogProblems().empty());
}

}  // namespace
}  // namespace starhold
