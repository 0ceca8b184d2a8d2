// One GET transfer of the curl client: its handle, the body received so far and the outcome.
#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "platform/http.h"

namespace engine {

class CurlHttpClient;

class CurlRequest final : public platform::HttpRequest {
  public:
    CurlRequest(CurlHttpClient* client, void* easy, std::size_t max_body_bytes);
    ~CurlRequest() override;
    CurlRequest(const CurlRequest&) = delete;
    CurlRequest& operator=(const CurlRequest&) = delete;

    bool IsDone() const override { return done_; }
    bool HasError() const override { return done_ && !error_.empty(); }
    std::string Error() const override { return error_; }
    bool TimedOut() const override { return timed_out_; }
    long Status() const override { return status_; }
    const std::string& Body() const override { return body_; }
    void Abort() override;

    // Called by the client.
    void* Easy() const { return easy_; }
    char* ErrorBuffer() { return error_buffer_.data(); }
    // Records the outcome from curl's result code and releases the handle.
    void Finish(int curl_code);
    // Ends the request without a transfer result (abort, client gone, setup failure).
    void FailWithoutTransfer(std::string error);
    static std::size_t OnData(char* data, std::size_t size, std::size_t count, void* self);

  private:
    void ReleaseHandle();

    CurlHttpClient* client_;  // null once finished or when the client is gone
    void* easy_;              // the CURL handle; null once released
    std::size_t max_body_bytes_;
    bool done_ = false;
    bool timed_out_ = false;
    bool too_large_ = false;
    long status_ = 0;
    std::string body_;
    std::string error_;
    std::array<char, 256> error_buffer_{};  // curl's detail text of a failure (CURL_ERROR_SIZE bytes)
};

}  // namespace engine
