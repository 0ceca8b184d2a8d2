// Every scenario of tests/scenarios (NAME.txt with NAME.expected beside it) run on the real game binary
// against the real companion server: its output must be the expected text exactly, and its log must hold
// no warning or error the scenario does not declare. STARHOLD_UPDATE_SCENARIOS=1 writes the expected files.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "scenario_runner.h"

namespace {

// The scenarios the build found in the folder (CMake lists them when it configures).
const std::vector<std::string> kScenarios = {
#include "scenario_names.inc"
};

const std::filesystem::path kFolder = STARHOLD_SCENARIOS_DIR;

std::string JoinedProblems(const std::vector<std::string>& problems) {
    std::string text;
    for (const std::string& problem : problems) {
        text += problem + "\n";
    }
    return text;
}

class ScenarioFile : public testing::TestWithParam<std::string> {};

TEST_P(ScenarioFile, RunsAsItsExpectedOutputSays) {
    const char* update = std::getenv("STARHOLD_UPDATE_SCENARIOS");
    const scenario::ScenarioResult result =
        scenario::RunScenario({STARHOLD_GAME_BIN, STARHOLD_SERVER_BIN}, kFolder / (GetParam() + ".txt"),
                              update != nullptr && std::string(update) == "1");
    EXPECT_TRUE(result.problems.empty()) << JoinedProblems(result.problems);
}

INSTANTIATE_TEST_SUITE_P(Scenarios, ScenarioFile, testing::ValuesIn(kScenarios),
                         [](const testing::TestParamInfo<std::string>& param) {
                             std::string name = param.param;
                             for (char& c : name) {
                                 c = std::isalnum(static_cast<unsigned char>(c)) != 0 ? c : '_';
                             }
                             return name;
                         });

// The folder holds pairs only, and the build knows them all (a file added since the last configure is
// picked up by the next build).
TEST(ScenarioFolder, HoldsScriptsWithTheirExpectedOutputsAndTheBuildKnowsThemAll) {
    std::set<std::string> scripts;
    std::set<std::string> expected;
    for (const auto& entry : std::filesystem::directory_iterator(kFolder)) {
        const std::filesystem::path& file = entry.path();
        if (file.extension() == ".txt") {
            scripts.insert(file.stem().string());
        } else if (file.extension() == ".expected") {
            expected.insert(file.stem().string());
        }
    }
    EXPECT_EQ(scripts, expected) << "each NAME.txt needs NAME.expected and each NAME.expected its NAME.txt";
    EXPECT_EQ(scripts, std::set<std::string>(kScenarios.begin(), kScenarios.end()))
        << "the build's list is out of date: configure again";
    EXPECT_FALSE(scripts.empty());
}

}  // namespace
