// Checks clip names against the clip table and logs each unknown name once, so a typo is seen but a
// per-frame call does not flood the log.
#pragma once

#include <set>
#include <string>
#include <string_view>

namespace engine {

class UnknownClips {
  public:
    // True for a clip of the table; otherwise false, with a warning the first time this name is seen.
    bool Check(std::string_view clip);

  private:
    std::set<std::string, std::less<>> logged_;
};

}  // namespace engine
