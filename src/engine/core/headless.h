// The headless host's run: a scenario script, a frame budget, or frames until the game quits.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/script_runner.h"

namespace engine {

struct HeadlessOptions {
    int64_t max_frames = 0;             // stop once this many frames ran (0: no limit)
    std::optional<std::string> script;  // scenario text; without one the game runs until quit or max_frames
};

// Runs the game on the runner's engine (headless frames never sleep) until a quit is delivered, max_frames
// frames have run, or the script ends; no quit is delivered at the end. The runner carries the game's extra
// commands and the output streams. Returns the process exit status: 0, or 1 after a script error.
int RunHeadless(ScriptRunner& runner, const HeadlessOptions& options);

// Reads a whole script file; false with a message naming the file when it cannot be read.
bool ReadScriptFile(const std::string& path, std::string& text, std::string& error);

}  // namespace engine
