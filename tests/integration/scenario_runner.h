// Runs one scenario file pair (script and expected output) on the real game binary against the real
// companion server, and says everything that went against it.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace scenario {

// The time the server reports at the game's first request, unless the scenario's server line says otherwise.
inline constexpr const char* kDefaultFixedTime = "2026-12-23T01:38:30Z";
inline constexpr const char* kSeed = "7";

struct Programs {
    std::filesystem::path game;
    std::filesystem::path server;
};

struct ScenarioResult {
    std::vector<std::string> problems;  // empty when the run went as the files say
    std::vector<std::string> output;    // what the script printed (the game's standard output)
};

// Runs `script` (NAME.txt) and compares its output with NAME.expected beside it. With `update_expected`
// the expected file is written from the output instead of being compared (for a new or changed scenario).
ScenarioResult RunScenario(const Programs& programs, const std::filesystem::path& script,
                           bool update_expected);

// The expected output's file for a script.
std::filesystem::path ExpectedFileOf(const std::filesystem::path& script);

}  // namespace scenario
