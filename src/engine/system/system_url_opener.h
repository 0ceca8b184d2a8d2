// The URL opener of a desktop: its handler (xdg-open) started without a shell, never waited for.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>

#include "platform/url_opener.h"

namespace engine {

class SystemUrlOpener final : public platform::UrlOpener {
  public:
    // `program` is looked up in PATH and gets the address as its only argument.
    explicit SystemUrlOpener(std::string program = "xdg-open");
    // Collects handlers that have ended; never waits for one that still runs.
    ~SystemUrlOpener() override;
    SystemUrlOpener(const SystemUrlOpener&) = delete;
    SystemUrlOpener& operator=(const SystemUrlOpener&) = delete;

    // True once the handler was started. It runs on its own: some handlers stay until the browser
    // closes, and the game must not wait for that.
    bool Open(std::string_view url) override;

    // Handlers started and not yet collected (tests).
    std::size_t RunningHandlers() const { return children_.size(); }

  private:
    void CollectEnded();

    std::string program_;
    std::vector<pid_t> children_;  // started handlers not yet reaped
};

}  // namespace engine
