// The loopback test server and its routes.
#include "loopback_server.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

namespace test_support {

namespace {

size_t BytesParam(const httplib::Request& request) {
    return request.has_param("bytes") ? std::stoul(request.get_param_value("bytes")) : 0;
}

}  // namespace

LoopbackServer::LoopbackServer() : server_(std::make_unique<httplib::Server>()) {
    Start();
}

LoopbackServer::LoopbackServer(const std::string& cert_file, const std::string& key_file)
    : server_(std::make_unique<httplib::SSLServer>(cert_file.c_str(), key_file.c_str())) {
    Start();
}

void LoopbackServer::Start() {
    if (!server_->is_valid()) {
        return;
    }
    // Small replies would otherwise wait ~40 ms for the client's delayed ACK (Nagle).
    server_->set_socket_options([this](int sock) {
        listen_socket_ = sock;
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
        setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof(yes));
    });
    server_->Get("/hello", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("hello, starhold", "text/plain");
    });
    server_->Get("/missing", [](const httplib::Request&, httplib::Response& response) {
        response.status = 404;
        response.set_content("no such page", "text/plain");
    });
    server_->Get("/slow", [this](const httplib::Request&, httplib::Response& response) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        while (!stopping_ && std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        response.set_content("finally", "text/plain");
    });
    server_->Get("/big", [](const httplib::Request& request, httplib::Response& response) {
        response.set_content(std::string(BytesParam(request), 'b'), "application/octet-stream");
    });
    server_->Get("/stream", [](const httplib::Request& request, httplib::Response& response) {
        const size_t total = BytesParam(request);
        response.set_chunked_content_provider(
            "application/octet-stream", [total, sent = size_t{0}](size_t, httplib::DataSink& sink) mutable {
                if (sent >= total) {
                    sink.done();
                    return true;
                }
                const std::string chunk(std::min<size_t>(16384, total - sent), 's');
                sent += chunk.size();
                return sink.write(chunk.data(), chunk.size());
            });
    });
    server_->Get("/moved", [](const httplib::Request&, httplib::Response& response) {
        response.set_redirect("/hello");
    });
    server_->Get("/echo", [](const httplib::Request& request, httplib::Response& response) {
        response.set_content("echo " + request.get_param_value("n"), "text/plain");
    });
    server_->Get("/held", [this](const httplib::Request& request, httplib::Response& response) {
        std::unique_lock lock(hold_mutex_);
        ++held_;
        hold_changed_.wait_for(lock, std::chrono::seconds(10), [this] { return released_ || stopping_; });
        --held_;
        response.set_content("held " + request.get_param_value("n"), "text/plain");
    });
    // The library's default pool has one worker per core less one, and a worker stays with its connection
    // while the client keeps it alive: on a small machine held transfers would wait for each other.
    server_->new_task_queue = [] { return new httplib::ThreadPool(kWorkers); };
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ > 0) {
        // The library listens with a backlog of 5: a burst of connections beyond it waits a whole second
        // for the SYN to be sent again. Listening again on Linux only changes the backlog.
        listen(listen_socket_, SOMAXCONN);
        thread_ = std::thread([this] { server_->listen_after_bind(); });
        // stop() only acts on a running server, so wait for the accept loop before returning.
        for (int waited_ms = 0; !server_->is_running() && waited_ms < 5000; ++waited_ms) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
}

LoopbackServer::~LoopbackServer() {
    {
        const std::lock_guard lock(hold_mutex_);
        stopping_ = true;
    }
    hold_changed_.notify_all();
    if (thread_.joinable()) {
        server_->stop();
        thread_.join();
    }
}

int LoopbackServer::Held() const {
    const std::lock_guard lock(hold_mutex_);
    return held_;
}

void LoopbackServer::Release() {
    {
        const std::lock_guard lock(hold_mutex_);
        released_ = true;
    }
    hold_changed_.notify_all();
}

std::string LoopbackServer::Url(const std::string& path, const char* scheme) const {
    return std::string(scheme) + "://127.0.0.1:" + std::to_string(port_) + path;
}

int UnusedPort() {
    const int sock = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    int port = -1;
    if (bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
        getsockname(sock, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        port = ntohs(address.sin_port);
    }
    close(sock);
    return port;
}

}  // namespace test_support
