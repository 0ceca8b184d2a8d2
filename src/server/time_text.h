// The time server's reply: the UTC date and time as ISO 8601 text down to 100-ns ticks.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace server {

// "2026-12-23T01:38:30.1234567Z": seven fraction digits, truncated, always UTC.
std::string FormatUtcTime(std::chrono::system_clock::time_point when);

// Reads "2026-12-23T01:38:30Z", with up to seven fraction digits before the Z ("...:30.5Z"), in UTC and
// within the years kFirstYear..kLastYear; none for any other text.
inline constexpr int kFirstYear = 1970;
inline constexpr int kLastYear = 2100;  // with a century of offset, still far inside the clock's range
std::optional<std::chrono::system_clock::time_point> ParseUtcTime(std::string_view text);

// The wall clock moved by `offset_seconds` (to try offline progress without touching the machine's clock).
std::chrono::system_clock::time_point ShiftedNow(double offset_seconds);

}  // namespace server
