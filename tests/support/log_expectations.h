// The warning and error log lines a test declares it expects; any other line at those levels is a surprise.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/log.h"

namespace testing_support {

struct WrittenLine {
    platform::LogLevel level;
    std::string text;
};

class LogExpectations {
  public:
    // A warning or error line with exactly this text must be written, at least once; every line with that
    // level and text is then accepted. Info lines need no declaring.
    void Expect(platform::LogLevel level, std::string text);
    // A warning or error line with exactly this text is accepted whenever it comes, but need not come.
    void Allow(platform::LogLevel level, std::string text);

    // What went against the declarations, one message each: a warning or error line that was not declared
    // (with how often it came), and a declared line that never came. Empty when the log is as declared.
    std::vector<std::string> Problems(const std::vector<WrittenLine>& written) const;

  private:
    std::vector<WrittenLine> expected_;
    std::vector<WrittenLine> allowed_;
};

// "warning" or "error" (as the game's log writes the level); none for anything else, info included.
std::optional<platform::LogLevel> ParseSurpriseLevel(std::string_view name);

// A line of the game's log echo ("[warning] text"); none for lines of another kind.
std::optional<WrittenLine> ParseEchoedLine(std::string_view line);

}  // namespace testing_support
