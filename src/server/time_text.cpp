// Formats the UTC time the server reports, with the optional clock offset.
#include "server/time_text.h"

#include <cstdio>

namespace server {
namespace {

using Ticks = std::chrono::duration<long long, std::ratio<1, 10'000'000>>;  // 100-ns units

}  // namespace

std::string FormatUtcTime(std::chrono::system_clock::time_point when) {
    // floor, not truncation toward zero, so times before 1970 still get a fraction in [0, 1) s.
    const Ticks ticks = std::chrono::floor<Ticks>(when.time_since_epoch());
    const auto days = std::chrono::floor<std::chrono::days>(ticks);
    const std::chrono::year_month_day date{std::chrono::sys_days{days}};
    const std::chrono::hh_mm_ss<Ticks> time{ticks - days};

    char text[48];
    std::snprintf(text, sizeof(text), "%04d-%02u-%02uT%02d:%02d:%02lld.%07lldZ",
                  static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                  static_cast<unsigned>(date.day()), static_cast<int>(time.hours().count()),
                  static_cast<int>(time.minutes().count()), static_cast<long long>(time.seconds().count()),
                  static_cast<long long>(time.subseconds().count()));
    return text;
}

std::chrono::system_clock::time_point ShiftedNow(double offset_seconds) {
    const auto offset = std::chrono::round<std::chrono::system_clock::duration>(
        std::chrono::duration<double>(offset_seconds));
    return std::chrono::system_clock::now() + offset;
}

}  // namespace server
