// A URL opener for headless runs: it applies the system opener's rules and keeps what passed.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/url_opener.h"

namespace engine {

class RecordingUrlOpener final : public platform::UrlOpener {
  public:
    // Applies the same rules as the system opener, keeps what passed, and logs it.
    bool Open(std::string_view url) override;
    const std::vector<std::string>& Opened() const { return opened_; }

  private:
    std::vector<std::string> opened_;
};

}  // namespace engine
