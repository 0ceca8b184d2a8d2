// A log that keeps every line in memory (for tests and the script runner) and can echo to stderr.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/log.h"

namespace engine {

struct LogLine {
    platform::LogLevel level;
    std::string text;
};

// Keeps the most recent kMaxLines lines, so a long run does not grow without bound.
class MemoryLog final : public platform::Log {
  public:
    static constexpr size_t kMaxLines = 20000;

    explicit MemoryLog(bool echo_to_stderr = false) : echo_(echo_to_stderr) {}

    void Write(platform::LogLevel level, std::string_view text) override;

    const std::deque<LogLine>& Lines() const { return lines_; }
    // Lines written since the previous call (the script runner's `log` command).
    std::vector<LogLine> TakeNew();
    bool Contains(std::string_view text) const;
    void Clear();
    void SetEcho(bool echo) { echo_ = echo; }

    // "info", "warning" or "error".
    static const char* LevelName(platform::LogLevel level);

  private:
    std::deque<LogLine> lines_;
    size_t taken_ = 0;  // lines of lines_ already handed out by TakeNew
    bool echo_;
};

}  // namespace engine
