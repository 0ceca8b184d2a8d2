// The network-less HTTP client and its always-failed request.
#include "engine/net/null_http_client.h"

#include <memory>

namespace engine {

namespace {

// Gives callers a request that is finished and failed from the start, so code that waits for
// IsDone ends at once with kError, no time-out and status 0.
class FailedRequest final : public platform::HttpRequest {
  public:
    bool IsDone() const override { return true; }
    bool HasError() const override { return true; }
    std::string Error() const override { return NullHttpClient::kError; }
    bool TimedOut() const override { return false; }
    long Status() const override { return 0; }
    const std::string& Body() const override { return body_; }
    void Abort() override {}

  private:
    // Stays empty; it exists because Body returns a reference.
    std::string body_;
};

}  // namespace

std::shared_ptr<platform::HttpRequest> NullHttpClient::Get(const std::string& /*url*/,
                                                           const platform::HttpOptions& /*options*/) {
    return std::make_shared<FailedRequest>();
}

}  // namespace engine
