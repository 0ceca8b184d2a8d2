// A tiny HTTP (or HTTPS) server on 127.0.0.1 with a free port, run on its own thread for one test.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

namespace test_support {

// Routes: /hello (200 "hello, starhold"), /missing (404 "no such page"), /slow (replies after 3 s unless
// stopped), /big?bytes=N (N bytes with a length), /stream?bytes=N (N bytes chunked, no length),
// /moved (302 to /hello), /echo?n=X (body "echo X").
class LoopbackServer {
  public:
    // Plain HTTP.
    LoopbackServer();
    // HTTPS with the given PEM certificate and key.
    LoopbackServer(const std::string& cert_file, const std::string& key_file);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    bool Running() const { return port_ > 0; }
    int Port() const { return port_; }
    std::string Url(const std::string& path, const char* scheme = "http") const;

  private:
    void Start();

    std::unique_ptr<httplib::Server> server_;
    std::atomic<bool> stopping_{false};
    int port_ = -1;
    std::thread thread_;
};

// A port on 127.0.0.1 that nothing listens on (bound once, then released).
int UnusedPort();

}  // namespace test_support
