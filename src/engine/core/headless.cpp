// The headless host's run loop and script file reading.
#include "engine/core/headless.h"

#include <fstream>
#include <sstream>

namespace engine {

int RunHeadless(ScriptRunner& runner, const HeadlessOptions& options) {
    // Set before either path starts, because StepFrame checks the limit ahead of each engine step,
    // in a script as in an open-ended run.
    runner.SetFrameLimit(options.max_frames);
    if (options.script) {
        return runner.Run(*options.script) ? 0 : 1;
    }
    runner.RunUntilStopped();
    return 0;
}

bool ReadScriptFile(const std::string& path, std::string& text, std::string& error) {
    // Binary mode keeps the bytes as they are; a CR before a newline is trimmed later as white
    // space by ScriptRunner.
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "cannot read the script " + path;
        return false;
    }
    std::ostringstream content;
    content << file.rdbuf();
    if (file.bad()) {
        error = "cannot read the script " + path;
        return false;
    }
    text = content.str();
    return true;
}

}  // namespace engine
