// The HTTP client on libcurl's multi interface: transfers advance only when the main thread polls.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/http.h"

namespace engine {

class CurlRequest;

struct CurlHttpConfig {
    std::size_t max_body_bytes = std::size_t{4} * 1024 * 1024;  // larger replies fail with an error
    // Trusted certificates in PEM instead of the system bundle (tests with their own CA); verification
    // of peer and host name stays on either way.
    std::string ca_file;
    std::string user_agent = "Starhold/0.1";
};

class CurlHttpClient final : public platform::HttpClient {
  public:
    explicit CurlHttpClient(CurlHttpConfig config = {});
    // Unfinished requests end as aborted; requests the caller still holds stay readable.
    ~CurlHttpClient() override;
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    // Starts a GET and advances it once, so a refused connection can already be done on return.
    std::shared_ptr<platform::HttpRequest> Get(const std::string& url,
                                               const platform::HttpOptions& options = {}) override;
    void Poll() override;
    bool HasPending() const override { return !active_.empty(); }
    void WaitForPending(double max_seconds) override;

  private:
    friend class CurlRequest;
    void Perform();
    void CollectFinished();
    void Remove(void* easy);

    CurlHttpConfig config_;
    void* multi_ = nullptr;  // the CURLM handle (curl.h stays out of this header)
    std::unordered_map<void*, std::shared_ptr<CurlRequest>> active_;  // running transfers by CURL handle
};

}  // namespace engine
