// URL openers: the desktop's handler (xdg-open, started without a shell) and a recording one for headless
// runs.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/url_opener.h"

namespace engine {

// Only web addresses and the store's own schemes are handed to the system.
bool IsOpenableUrl(std::string_view url);

class SystemUrlOpener final : public platform::UrlOpener {
  public:
    bool Open(std::string_view url) override;
};

class RecordingUrlOpener final : public platform::UrlOpener {
  public:
    bool Open(std::string_view url) override;
    const std::vector<std::string>& Opened() const { return opened_; }

  private:
    std::vector<std::string> opened_;
};

}  // namespace engine
