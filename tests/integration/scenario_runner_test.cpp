// The scenario runner fails a run for what a scenario does not declare or expect: an undeclared error line,
// a declared line that never comes, other output, a failing command, unreadable directives.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "scenario_runner.h"

namespace {

const std::filesystem::path kFailing = STARHOLD_FAILING_SCENARIOS_DIR;

TEST(ScenarioRunner, FailsARunForEverythingThatWentAgainstItsFiles) {
    struct Case {
        const char* name;
        std::vector<std::string> problems;  // each problem holds its text, in this order
    };
    const Case cases[] = {
        {"undeclared_error", {"undeclared error line \"TimeClient: error\""}},
        {"never_written", {"declared warning line \"Fixing asteroids array...\" was never written"}},
        {"wrong_output",
         {"the output differs from wrong_output.expected (-expected, +printed):\n  -curPlanetId=0\n  "
          "+curPlanetId=3\n"}},
        {"failing_command",
         {"the game ended with status 1:", "script:4: tap: no node at 'Canvas/NoSuchButton'"}},
        {"bad_directives",
         {"bad_directives.txt:2: unknown directive 'sever' (server, store, set, expect-log)",
          "bad_directives.txt:3: expect-log needs warning or error and a quoted text",
          "bad_directives.txt:4: expect-log needs warning or error and a quoted text",
          "bad_directives.txt:5: set needs a JSON pointer into the store and a JSON value"}},
        {"misspelt_set", {"set /default_user_id/mothers/0/scroe: the store has nothing there"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const scenario::ScenarioResult result = scenario::RunScenario(
            {STARHOLD_GAME_BIN, STARHOLD_SERVER_BIN}, kFailing / (std::string(c.name) + ".txt"), false);
        std::string all;
        for (const std::string& problem : result.problems) {
            all += problem + "\n";
        }
        // A failing command is one problem whose text carries the script's error line.
        const size_t expected_count = std::string(c.name) == "failing_command" ? 1 : c.problems.size();
        ASSERT_EQ(result.problems.size(), expected_count) << all;
        size_t at = 0;
        for (const std::string& part : c.problems) {
            const size_t found = all.find(part, at);
            EXPECT_NE(found, std::string::npos) << "missing: " << part << "\nin:\n" << all;
            at = found == std::string::npos ? at : found + part.size();
        }
    }
}

// The same first launch passes once its error is declared too: the runner fails runs for the undeclared
// line, not for the launch.
TEST(ScenarioRunner, TheFirstLaunchPassesWithItsLinesDeclared) {
    const std::filesystem::path root = std::filesystem::temp_directory_path() / "starhold-scenario-declared";
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root);
    std::filesystem::copy_file(kFailing / "undeclared_error.txt", root / "declared.txt");
    std::filesystem::copy_file(kFailing / "undeclared_error.expected", root / "declared.expected");
    { std::ofstream(root / "declared.txt", std::ios::app) << "#! expect-log error \"TimeClient: error\"\n"; }
    const scenario::ScenarioResult result =
        scenario::RunScenario({STARHOLD_GAME_BIN, STARHOLD_SERVER_BIN}, root / "declared.txt", false);
    std::filesystem::remove_all(root);
    EXPECT_TRUE(result.problems.empty()) << (result.problems.empty() ? "" : result.problems.front());
    EXPECT_EQ(result.output, std::vector<std::string>{"last_succ_srv=1"});
}

}  // namespace
