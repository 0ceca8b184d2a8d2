// SIGINT and SIGTERM as a request to quit, so a stopped game saves as when the system closes it.
#pragma once

namespace app {

void InstallStopSignals();
// True once per received signal.
bool TakeStopRequest();

}  // namespace app
