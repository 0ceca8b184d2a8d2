// starhold-server: the companion server that tells the trusted time and serves the game's content files.
#include <pthread.h>
#include <signal.h>

#include <cstdio>
#include <ctime>
#include <string_view>
#include <vector>

#include "server/companion_server.h"
#include "server/server_options.h"

namespace {

constexpr long kSignalPollNanoseconds = 200'000'000;  // how often the main thread checks the listeners

int RunServer(const server::ServerOptions& options) {
    // Stop signals are blocked in every thread (the workers inherit the mask) and taken by sigtimedwait
    // below, so the stop runs as ordinary code rather than in a signal handler.
    sigset_t stop_signals;
    sigemptyset(&stop_signals);
    sigaddset(&stop_signals, SIGTERM);
    sigaddset(&stop_signals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);
    // A client that hangs up mid-reply must not kill the server.
    signal(SIGPIPE, SIG_IGN);

    server::CompanionServer companion(options);
    const auto bound = companion.Bind();
    if (bound.status != server::BindStatus::Ok) {
        std::fprintf(stderr, "starhold-server: %s\n", bound.message.c_str());
        if (bound.status == server::BindStatus::BadSetting) {
            std::fprintf(stderr, "\n%s", server::UsageText().c_str());
            return 2;
        }
        return 1;
    }
    companion.Start();
    std::printf("listening on %s\n", server::HostAndPort(options.host, companion.HttpPort()).c_str());
    if (options.TlsEnabled()) {
        std::printf("listening on https://%s\n",
                    server::HostAndPort(options.host, companion.TlsPort()).c_str());
    }
    std::fflush(stdout);

    const timespec poll{0, kSignalPollNanoseconds};
    while (true) {
        const int signal_number = sigtimedwait(&stop_signals, nullptr, &poll);
        if (signal_number == SIGTERM || signal_number == SIGINT) {
            std::fprintf(stderr, "starhold-server: %s received, stopping\n",
                         signal_number == SIGTERM ? "SIGTERM" : "SIGINT");
            companion.Stop();
            return 0;
        }
        if (!companion.Serving()) {
            std::fprintf(stderr, "starhold-server: a listener stopped accepting connections\n");
            companion.Stop();
            return 1;
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    const auto parsed = server::ParseServerOptions(args);
    if (parsed.show_help) {
        std::fputs(server::UsageText().c_str(), stdout);
        return 0;
    }
    if (!parsed.options) {
        std::fprintf(stderr, "starhold-server: %s\n\n%s", parsed.error.c_str(), server::UsageText().c_str());
        return 2;
    }
    return RunServer(*parsed.options);
}
