// The process's peak resident memory, for the log at the end of a run.
#pragma once

#include <cstdint>
#include <optional>

namespace app {

// VmHWM of /proc/self/status in KiB; none where the system does not report it.
std::optional<int64_t> PeakResidentKib();

}  // namespace app
