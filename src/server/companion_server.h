// The companion server: binds the plain (and optional TLS) listener and serves the routes on worker threads.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <thread>

#include "server/request_log.h"
#include "server/server_options.h"

namespace httplib {
class Server;
}

namespace server {

// Limits that keep one slow or hostile client from holding the server. Header and request-line limits are
// the library's own (8 KB each in the packaged build).
inline constexpr size_t kPayloadMaxBytes = size_t{64} * 1024;  // request bodies; no route needs one
inline constexpr std::chrono::seconds kReadTimeout{5};
inline constexpr std::chrono::seconds kWriteTimeout{5};
// An idle kept-alive connection is closed after this; it also bounds how long a stop waits for one.
inline constexpr std::chrono::seconds kKeepAliveTimeout{3};
inline constexpr size_t kKeepAliveMaxRequests = 1000;  // per connection, so clients rarely reconnect
inline constexpr size_t kWorkerThreads = 8;            // per listener; a kept-alive connection holds one

enum class BindStatus {
    Ok,
    BadSetting,    // content folder missing or certificate unusable: the command line is wrong (exit 2)
    CannotListen,  // port in use, address not local, ...: exit 1
};

struct BindResult {
    BindStatus status = BindStatus::Ok;
    std::string message;  // why it failed, for the operator
};

class CompanionServer {
  public:
    explicit CompanionServer(ServerOptions options, LogSink log = StderrLogSink());
    ~CompanionServer();  // stops if still serving

    CompanionServer(const CompanionServer&) = delete;
    CompanionServer& operator=(const CompanionServer&) = delete;

    // Opens the content folder, loads the certificate and binds the port(s); connections queue from here on.
    BindResult Bind();
    // Accepts and serves connections on background threads; returns once the listeners run.
    void Start();
    // Stops accepting, lets in-flight requests finish and joins the threads. Safe to call twice.
    void Stop();
    // False once a listener has ended on its own (it only ends on a failing accept()).
    bool Serving() const;

    int HttpPort() const { return http_port_; }
    int TlsPort() const { return tls_port_; }  // 0 when HTTPS is off
    const ServerOptions& Options() const { return options_; }

  private:
    struct Listener;

    static void Configure(httplib::Server& http);
    void StartListener(Listener& listener);

    ServerOptions options_;
    LogSink log_;
    std::unique_ptr<Listener> http_;
    std::unique_ptr<Listener> https_;  // only with a certificate
    int http_port_ = 0;
    int tls_port_ = 0;
};

// "127.0.0.1:8080", or "[::1]:8080" for an IPv6 address, as it goes into an address.
std::string HostAndPort(const std::string& host, int port);

}  // namespace server
