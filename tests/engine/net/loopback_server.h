// A tiny HTTP (or HTTPS) server on 127.0.0.1 with a free port, run on its own thread for one test.
#pragma once

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

namespace test_support {

// Routes: /hello (200 "hello, starhold"), /missing (404 "no such page"), /slow (replies after 3 s unless
// stopped), /big?bytes=N (N bytes with a length), /stream?bytes=N (N bytes chunked, no length),
// /moved (302 to /hello), /echo?n=X (body "echo X"), /held?n=X (body "held X" once Release() is called,
// so a test knows its transfers are still pending; at most 10 s). Every connection gets its own worker
// (up to kWorkers), so held transfers never queue behind each other's kept-alive connections.
class LoopbackServer {
  public:
    // Plain HTTP.
    LoopbackServer();
    // HTTPS with the given PEM certificate and key.
    LoopbackServer(const std::string& cert_file, const std::string& key_file);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    static constexpr int kWorkers = 32;

    bool Running() const { return port_ > 0; }
    int Port() const { return port_; }
    std::string Url(const std::string& path, const char* scheme = "http") const;
    // Requests to /held that have arrived and wait for Release().
    int Held() const;
    // Lets every held request, and every later one, reply.
    void Release();

  private:
    void Start();

    std::unique_ptr<httplib::Server> server_;
    std::atomic<bool> stopping_{false};
    mutable std::mutex hold_mutex_;
    std::condition_variable hold_changed_;
    bool released_ = false;  // guarded by hold_mutex_
    int held_ = 0;           // guarded by hold_mutex_
    int port_ = -1;
    int listen_socket_ = -1;  // the server's listening socket, as its options hook saw it
    std::thread thread_;
};

// A port on 127.0.0.1 that nothing listens on (bound once, then released).
int UnusedPort();

}  // namespace test_support
