// The time server's reply: the UTC date and time as ISO 8601 text down to 100-ns ticks.
#pragma once

#include <chrono>
#include <string>

namespace server {

// "2026-12-23T01:38:30.1234567Z": seven fraction digits, truncated, always UTC.
std::string FormatUtcTime(std::chrono::system_clock::time_point when);

// The wall clock moved by `offset_seconds` (to try offline progress without touching the machine's clock).
std::chrono::system_clock::time_point ShiftedNow(double offset_seconds);

}  // namespace server
