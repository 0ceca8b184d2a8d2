// Round trips to the companion server on loopback: the time reply and a content file over a kept-alive
// connection, a new connection per request, and the library's defaults (Nagle on) for comparison.
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <memory>
#include <optional>
#include <thread>

#include "server/companion_server.h"
#include "server/routes.h"

namespace {

// Each benchmark brings up a server inside its own process, hands its port to GetRepeatedly and
// takes it down when done, so start and stop stay outside the timed loop. Three of them use
// RunningServer and differ only in path and keep-alive. The last installs the routes on a bare
// httplib server and has to run the listener thread itself.
const std::filesystem::path kContentDir = std::filesystem::path(STARHOLD_ASSETS_DIR) / "content";

class RunningServer {
  public:
    RunningServer() : server_(Options(), [](std::string_view) {}) {
        // Start runs only after a successful Bind; callers must check Ok before they use Port.
        ok_ = server_.Bind().status == server::BindStatus::Ok;
        if (ok_) {
            server_.Start();
        }
    }
    bool Ok() const { return ok_; }
    int Port() const { return server_.HttpPort(); }

  private:
    static server::ServerOptions Options() {
        server::ServerOptions options;
        // Port 0 is the socket convention for letting the system pick a free port, hence the port
        // is read back through Port().
        options.port = 0;
        options.content_dir = kContentDir;
        return options;
    }

    server::CompanionServer server_;
    bool ok_ = false;
};

void GetRepeatedly(benchmark::State& state, int port, const char* path, bool keep_alive) {
    httplib::Client client("127.0.0.1", port);
    client.set_keep_alive(keep_alive);
    for (auto _ : state) {
        const auto res = client.Get(path);
        // A result without a response tests false, so the status is read only when there is one.
        if (!res || res->status != 200) {
            state.SkipWithError("request failed");
            // SkipWithError does not leave the loop by itself, so the break is needed.
            break;
        }
        benchmark::DoNotOptimize(res->body.data());
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_TimeKeptAlive(benchmark::State& state) {
    RunningServer server;
    if (!server.Ok()) {
        state.SkipWithError("cannot start the server");
        return;
    }
    GetRepeatedly(state, server.Port(), "/", true);
}
BENCHMARK(BM_TimeKeptAlive)->Unit(benchmark::kMicrosecond);

void BM_ContentFileKeptAlive(benchmark::State& state) {
    RunningServer server;
    if (!server.Ok()) {
        state.SkipWithError("cannot start the server");
        return;
    }
    GetRepeatedly(state, server.Port(), "/privacy_policy.txt?hl=en", true);
}
BENCHMARK(BM_ContentFileKeptAlive)->Unit(benchmark::kMicrosecond);

void BM_TimeNewConnectionEach(benchmark::State& state) {
    RunningServer server;
    if (!server.Ok()) {
        state.SkipWithError("cannot start the server");
        return;
    }
    GetRepeatedly(state, server.Port(), "/", false);
}
BENCHMARK(BM_TimeNewConnectionEach)->Unit(benchmark::kMicrosecond);

// The same routes on a server with the library's default socket setup: shows what TCP_NODELAY saves.
void BM_TimeKeptAliveLibraryDefaults(benchmark::State& state) {
    std::string error;
    auto content = server::ContentFolder::Open(kContentDir, &error);
    httplib::Server http;
    server::InstallRoutes(
        http,
        server::RouteSettings{*content, std::make_shared<const server::ReportedClock>(0.0, std::nullopt),
                              "http", [](std::string_view) {}});
    // Binding happens before the thread starts, so the port is already known here and the thread
    // only has to accept.
    const int port = http.bind_to_any_port("127.0.0.1");
    std::thread listener([&http] { http.listen_after_bind(); });
    // Waits until the listener is running, so that neither the first request nor the later stop
    // comes too early.
    while (!http.is_running()) {
        std::this_thread::yield();
    }
    GetRepeatedly(state, port, "/", true);
    // listen_after_bind blocks its thread until stop is called, so stop must come before join; a
    // thread still joinable at destruction would end the process.
    http.stop();
    listener.join();
}
BENCHMARK(BM_TimeKeptAliveLibraryDefaults)->Unit(benchmark::kMicrosecond)->Iterations(20);

}  // namespace
