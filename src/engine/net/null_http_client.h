// An HTTP client for hosts without network: every request fails at once with a clear error.
#pragma once

#include <string>

#include "platform/http.h"

namespace engine {

class NullHttpClient final : public platform::HttpClient {
  public:
    static constexpr const char* kError = "no network on this host: HTTP requests are switched off";

    std::shared_ptr<platform::HttpRequest> Get(const std::string& url,
                                               const platform::HttpOptions& options = {}) override;
    void Poll() override {}
    bool HasPending() const override { return false; }
    void WaitForPending(double /*max_seconds*/) override {}
};

}  // namespace engine
