// Warnings the renderer writes only once per text (a missing sprite named every frame is logged once).
#pragma once

#include <set>
#include <string>
#include <string_view>

#include "platform/services.h"

namespace engine {

class LogOnce {
  public:
    // Writes the warning through the installed log the first time this text is seen; true when written.
    bool Warning(std::string_view text) {
        if (!seen_.emplace(text).second) {
            return false;
        }
        platform::LogWarning(text);
        return true;
    }

  private:
    std::set<std::string, std::less<>> seen_;
};

}  // namespace engine
