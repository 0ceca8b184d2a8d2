// The stop-signal flag set by the handler and taken by the frame loop.
#include "app/stop_signal.h"

#include <atomic>
#include <csignal>

namespace app {

namespace {

std::atomic<bool> g_stop_requested{false};

extern "C" void OnStopSignal(int /*signal*/) {
    g_stop_requested = true;
}

}  // namespace

void InstallStopSignals() {
    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);
}

bool TakeStopRequest() {
    return g_stop_requested.exchange(false);
}

}  // namespace app
