// Debug log: plain text lines at info, warning and error level.
#pragma once

#include <string_view>

namespace platform {

enum class LogLevel { Info, Warning, Error };

class Log {
  public:
    virtual ~Log() = default;
    virtual void Write(LogLevel level, std::string_view text) = 0;
};

}  // namespace platform
