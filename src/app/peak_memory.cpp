// Reading the peak resident set size from /proc/self/status.
#include "app/peak_memory.h"

#include <fstream>
#include <sstream>
#include <string>

namespace app {

// Reads the status lines until one begins with VmHWM: and returns the first number after that
// label; a file that cannot be opened yields no lines and so no value.
std::optional<int64_t> PeakResidentKib() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            std::istringstream fields(line.substr(6));
            int64_t kib = 0;
            if (fields >> kib) {
                return kib;
            }
        }
    }
    return std::nullopt;
}

}  // namespace app
