// HTTP client: GET requests that run in the background and are polled once per frame.
#pragma once

#include <memory>
#include <string>

namespace platform {

class HttpRequest {
  public:
    virtual ~HttpRequest() = default;
    // True once the request finished, successfully or not (also after Abort).
    virtual bool IsDone() const = 0;
    // True for a transport error (no connection, TLS failure, time-out) or an HTTP status of 400 or more.
    virtual bool HasError() const = 0;
    // Human-readable error text; empty when there is no error.
    virtual std::string Error() const = 0;
    // True when the transfer ended because its time-out passed.
    virtual bool TimedOut() const = 0;
    // HTTP status code; 0 when no response arrived.
    virtual long Status() const = 0;
    // The response body (complete once done).
    virtual const std::string& Body() const = 0;
    // Stops the transfer; the request reports done with the error "aborted".
    virtual void Abort() = 0;
};

struct HttpOptions {
    double timeout_seconds = 10.0;  // whole-transfer limit, enforced by the client in real time
};

class HttpClient {
  public:
    virtual ~HttpClient() = default;
    virtual std::shared_ptr<HttpRequest> Get(const std::string& url, const HttpOptions& options = {}) = 0;
    // Advances all transfers without blocking; the engine calls it once per frame.
    virtual void Poll() = 0;
    // True while some request is neither done nor aborted.
    virtual bool HasPending() const = 0;
    // Blocks until no request is pending or max_seconds of real time passed (headless frame pacing).
    virtual void WaitForPending(double max_seconds) = 0;
};

}  // namespace platform
