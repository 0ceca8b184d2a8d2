// The short duration text of timers: the two largest units.
#include <string>

#include "game/core/base_shared.h"

#include "game/core/safeguards.h"

namespace starhold {

// Cuts a span to whole seconds and prints its two largest units, or seconds alone below a minute;
// a negative span gives an empty text.
std::string BaseShared::TimeSpanToString(TimeSpan span) {
    if (span.ticks < 0) {
        return {};
    }
    const int64_t total_seconds = span.ticks / TimeSpan::kTicksPerSecond;
    const int64_t days = total_seconds / 86400;
    // Each remainder drops what the larger units hold: 93784 s splits into 1, 2, 3 and 4, printed
    // as "1d 2h".
    const int64_t hours = total_seconds / 3600 % 24;
    const int64_t minutes = total_seconds / 60 % 60;
    const int64_t seconds = total_seconds % 60;
    if (days > 0) {
        return std::to_string(days) + "d " + std::to_string(hours) + "h";
    }
    if (hours > 0) {
        return std::to_string(hours) + "h " + std::to_string(minutes) + "m";
    }
    if (minutes > 0) {
        return std::to_string(minutes) + "m " + std::to_string(seconds) + "s";
    }
    return std::to_string(seconds) + "s";
}

}  // namespace starhold
