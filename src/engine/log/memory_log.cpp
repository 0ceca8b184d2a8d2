// In-memory log with an optional stderr echo.
#include "engine/log/memory_log.h"

#include <cstdio>

namespace engine {

// Keeps the newest kMaxLines lines in a queue whose first taken_ entries TakeNew has already
// returned. Dropping the oldest line shifts the rest down, so taken_ goes from 5 to 4; at 0 it
// stays, and the dropped line never reaches TakeNew.
void MemoryLog::Write(platform::LogLevel level, std::string_view text) {
    lines_.push_back({level, std::string(text)});
    if (lines_.size() > kMaxLines) {
        lines_.pop_front();
        taken_ = taken_ > 0 ? taken_ - 1 : 0;
    }
    if (echo_) {
        std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(text.size()), text.data());
    }
}

std::vector<LogLine> MemoryLog::TakeNew() {
    std::vector<LogLine> fresh(lines_.begin() + static_cast<std::ptrdiff_t>(taken_), lines_.end());
    taken_ = lines_.size();
    return fresh;
}

// Searches taken lines too, but not dropped ones; the match is case-sensitive.
bool MemoryLog::Contains(std::string_view text) const {
    for (const auto& line : lines_) {
        if (line.text.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

void MemoryLog::Clear() {
    lines_.clear();
    // A stale count would make TakeNew start past the end of the emptied queue.
    taken_ = 0;
}

const char* MemoryLog::LevelName(platform::LogLevel level) {
    switch (level) {
        case platform::LogLevel::Info:
            return "info";
        case platform::LogLevel::Warning:
            return "warning";
        case platform::LogLevel::Error:
            return "error";
    }
    return "info";
}

}  // namespace engine
