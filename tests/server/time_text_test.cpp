// The time reply's text form, pinned for points that stress the calendar and the fraction.
#include "server/time_text.h"

#include <gtest/gtest.h>

namespace server {
namespace {

using namespace std::chrono;
using Ticks = duration<long long, std::ratio<1, 10'000'000>>;

TEST(TimeText, FormatsIsoUtcWithSevenFractionDigits) {
    struct Case {
        system_clock::time_point when;
        const char* text;
    };
    const Case cases[] = {
        {sys_days{2026y / 12 / 23} + 1h + 38min + 30s + Ticks{1234567}, "2026-12-23T01:38:30.1234567Z"},
        {sys_days{1970y / 1 / 1}, "1970-01-01T00:00:00.0000000Z"},
        {sys_days{2024y / 2 / 29} + 23h + 59min + 59s + Ticks{9999999}, "2024-02-29T23:59:59.9999999Z"},
        // Below 100 ns is cut, not rounded up into the next tick.
        {sys_days{2030y / 6 / 1} + nanoseconds{199}, "2030-06-01T00:00:00.0000001Z"},
        // Before 1970 the fraction still counts forward from the whole second.
        {sys_days{1970y / 1 / 1} - Ticks{1}, "1969-12-31T23:59:59.9999999Z"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatUtcTime(c.when), c.text);
    }
}

TEST(TimeText, OffsetMovesTheClock) {
    for (const double offset_seconds : {0.0, 86400.0, -3600.5}) {
        const auto expected =
            system_clock::now() + round<system_clock::duration>(duration<double>(offset_seconds));
        const auto shifted = ShiftedNow(offset_seconds);
        EXPECT_LT(abs(shifted - expected), 1s) << offset_seconds;
    }
}

}  // namespace
}  // namespace server
