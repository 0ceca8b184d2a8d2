// Binds, configures, runs and stops the companion server's listeners.
#include "server/companion_server.h"

#include <httplib.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstring>
#include <optional>

#include "server/routes.h"

namespace server {

struct CompanionServer::Listener {
    std::unique_ptr<httplib::Server> http;
    std::thread thread;
    std::atomic<bool> ended{false};  // listen_after_bind() has returned
};

namespace {

// Replaces the library's default socket setup, which sets SO_REUSEPORT and so would let a second server
// share a port that is in use instead of failing.
void SetListenSocketOptions(int sock) {
    int yes = 1;
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
    // The packaged library leaves Nagle on, which with delayed ACKs stalls small replies ~40 ms. Linux
    // copies TCP_NODELAY from the listening socket to every socket accept() returns.
    setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof(yes));
}

std::string BindFailure(const std::string& host, int port, int error_number) {
    const std::string where = HostAndPort(host, port);
    if (error_number == EADDRINUSE) {
        return "cannot listen on " + where + ": the port is already in use";
    }
    if (error_number == EADDRNOTAVAIL) {
        return "cannot listen on " + where + ": the address is not one of this machine's";
    }
    if (error_number == EACCES) {
        return "cannot listen on " + where + ": permission denied";
    }
    return "cannot listen on " + where +
           (error_number != 0 ? ": " + std::string(std::strerror(error_number)) : "");
}

// Binds `http` to host:port (0 picks a free port); the bound port, or none with errno kept for the message.
std::optional<int> BindPort(httplib::Server& http, const std::string& host, int port, int* error_number) {
    errno = 0;
    if (port == 0) {
        const int bound = http.bind_to_any_port(host);
        *error_number = errno;
        return bound > 0 ? std::optional<int>(bound) : std::nullopt;
    }
    const bool ok = http.bind_to_port(host, port);
    *error_number = errno;
    return ok ? std::optional<int>(port) : std::nullopt;
}

}  // namespace

CompanionServer::CompanionServer(ServerOptions options, LogSink log)
    : options_(std::move(options)), log_(std::move(log)) {}

CompanionServer::~CompanionServer() {
    Stop();
}

void CompanionServer::Configure(httplib::Server& http) {
    http.set_socket_options(SetListenSocketOptions);
    http.set_keep_alive_max_count(kKeepAliveMaxRequests);
    http.set_keep_alive_timeout(kKeepAliveTimeout.count());
    http.set_read_timeout(kReadTimeout.count());
    http.set_write_timeout(kWriteTimeout.count());
    http.set_payload_max_length(kPayloadMaxBytes);
    http.new_task_queue = [] { return new httplib::ThreadPool(kWorkerThreads); };
}

BindResult CompanionServer::Bind() {
    std::string error;
    auto content = ContentFolder::Open(options_.content_dir, &error);
    if (!content) {
        return {BindStatus::BadSetting, error};
    }

    // One clock for both listeners, so a set time starts at the first request of either.
    const auto clock =
        std::make_shared<const ReportedClock>(options_.clock_offset_seconds, options_.fixed_time);
    http_ = std::make_unique<Listener>();
    http_->http = std::make_unique<httplib::Server>();
    Configure(*http_->http);
    InstallRoutes(*http_->http, RouteSettings{*content, clock, "http", log_});

    if (options_.TlsEnabled()) {
        https_ = std::make_unique<Listener>();
        auto tls = std::make_unique<httplib::SSLServer>(options_.tls_cert_file.c_str(),
                                                        options_.tls_key_file.c_str());
        if (!tls->is_valid()) {
            https_.reset();
            return {BindStatus::BadSetting, "cannot load the TLS certificate '" +
                                                options_.tls_cert_file.string() + "' with the key '" +
                                                options_.tls_key_file.string() + "'"};
        }
        https_->http = std::move(tls);
        Configure(*https_->http);
        InstallRoutes(*https_->http, RouteSettings{*content, clock, "https", log_});
    }

    int error_number = 0;
    const auto http_port = BindPort(*http_->http, options_.host, options_.port, &error_number);
    if (!http_port) {
        return {BindStatus::CannotListen, BindFailure(options_.host, options_.port, error_number)};
    }
    http_port_ = *http_port;
    if (https_) {
        const auto tls_port = BindPort(*https_->http, options_.host, options_.tls_port, &error_number);
        if (!tls_port) {
            return {BindStatus::CannotListen, BindFailure(options_.host, options_.tls_port, error_number)};
        }
        tls_port_ = *tls_port;
    }
    return {};
}

void CompanionServer::StartListener(Listener& listener) {
    listener.thread = std::thread([&listener] {
        listener.http->listen_after_bind();
        listener.ended = true;
    });
    // stop() does nothing until the listener runs, so wait for that before a Stop() can come.
    while (!listener.http->is_running() && !listener.ended) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void CompanionServer::Start() {
    for (Listener* listener : {http_.get(), https_.get()}) {
        if (listener != nullptr && !listener->thread.joinable()) {
            StartListener(*listener);
        }
    }
}

void CompanionServer::Stop() {
    for (Listener* listener : {http_.get(), https_.get()}) {
        if (listener != nullptr && listener->thread.joinable()) {
            listener->http->stop();
        }
    }
    // Joining waits for the worker pools, which finish the requests in flight.
    for (Listener* listener : {http_.get(), https_.get()}) {
        if (listener != nullptr && listener->thread.joinable()) {
            listener->thread.join();
        }
    }
}

bool CompanionServer::Serving() const {
    for (const Listener* listener : {http_.get(), https_.get()}) {
        if (listener != nullptr && (!listener->thread.joinable() || listener->ended)) {
            return false;
        }
    }
    return http_ != nullptr;
}

std::string HostAndPort(const std::string& host, int port) {
    const bool ipv6 = host.find(':') != std::string::npos;
    return (ipv6 ? "[" + host + "]" : host) + ":" + std::to_string(port);
}

}  // namespace server
