// Points in time and spans of time in 100-nanosecond ticks, with the text forms the game reads and writes.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "game/time/tick_math.h"

namespace starhold {

// A signed length of time in 100-ns ticks. Every operator and factory saturates: a result beyond about
// 29,227 years either way holds at MaxValue or MinValue instead of wrapping; the Checked* functions below
// tell a caller that must know.
struct TimeSpan {
    static constexpr int64_t kTicksPerSecond = 10'000'000;
    static constexpr int64_t kTicksPerDay = 86400 * kTicksPerSecond;

    int64_t ticks = 0;  // 100-ns units

    static constexpr TimeSpan MaxValue() { return TimeSpan{tick_math::kMax}; }  // 10675199.02:48:05.4775807
    static constexpr TimeSpan MinValue() { return TimeSpan{tick_math::kMin}; }  // -10675199.02:48:05.4775808
    static constexpr TimeSpan FromTicks(int64_t t) { return TimeSpan{t}; }
    // Rounded to the nearest tick; NaN gives zero.
    static TimeSpan FromSeconds(double seconds);
    static constexpr TimeSpan FromMinutes(int64_t minutes) {
        return TimeSpan{tick_math::SaturatingMul(minutes, 60 * kTicksPerSecond)};
    }
    static constexpr TimeSpan FromHours(int64_t hours) {
        return TimeSpan{tick_math::SaturatingMul(hours, 3600 * kTicksPerSecond)};
    }
    double TotalSeconds() const { return static_cast<double>(ticks) / kTicksPerSecond; }

    // "[-][d.]hh:mm:ss[.fffffff]": 1 day 2 h 3 min 4.5 s is "1.02:03:04.5000000".
    std::string ToConstantString() const;
    // Reads the constant form, also "0", "hh:mm", "d" and up to seven fraction digits. A span outside
    // MinValue..MaxValue is refused like any other text that is not a span.
    static std::optional<TimeSpan> ParseConstant(std::string_view text);

    // clang-tidy 14 takes the literal 0 inside the compiler's own comparison for a null pointer (llvm#53961).
    constexpr auto operator<=>(const TimeSpan&) const = default;  // NOLINT(modernize-use-nullptr)
    constexpr TimeSpan operator+(TimeSpan other) const {
        return TimeSpan{tick_math::SaturatingAdd(ticks, other.ticks)};
    }
    constexpr TimeSpan operator-(TimeSpan other) const {
        return TimeSpan{tick_math::SaturatingSub(ticks, other.ticks)};
    }
    // The most negative span has no positive twin: it negates to MaxValue.
    constexpr TimeSpan operator-() const { return TimeSpan{tick_math::SaturatingSub(0, ticks)}; }
};

// A UTC point in time: 100-ns ticks since 1601-01-01 00:00 UTC (the file-time epoch), any 64-bit value.
// Like TimeSpan, its operators saturate at MinValue and MaxValue.
struct DateTime {
    int64_t file_time = 0;

    static constexpr DateTime MaxValue() { return DateTime{tick_math::kMax}; }  // in the year 30828
    static constexpr DateTime MinValue() { return DateTime{tick_math::kMin}; }  // 29,227 years before 1601
    static constexpr DateTime FromFileTime(int64_t ticks) { return DateTime{ticks}; }
    constexpr int64_t ToFileTime() const { return file_time; }
    // Proleptic Gregorian calendar; fraction_ticks adds 100-ns ticks below the second.
    static DateTime FromCivil(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                              int64_t fraction_ticks = 0);
    // Seconds since 1970-01-01 00:00 UTC.
    static DateTime FromUnixSeconds(double seconds);
    double ToUnixSeconds() const;

    struct Civil {
        int year, month, day, hour, minute, second;
        int64_t fraction_ticks;
    };
    Civil ToCivil() const;

    // "2026-12-23T01:38:30.1234567Z".
    std::string ToIsoString() const;
    // Common date-time texts: ISO 8601 (T or space, optional fraction, Z or +hh:mm), RFC 1123
    // ("Wed, 23 Dec 2026 01:38:30 GMT"), "12/23/2026 01:38:30 [AM|PM]" and "23.12.2026 01:38:30".
    // An explicit offset is applied so the result is UTC; texts without a zone are taken as UTC.
    static std::optional<DateTime> Parse(std::string_view text);

    // clang-tidy 14 takes the literal 0 inside the compiler's own comparison for a null pointer (llvm#53961).
    constexpr auto operator<=>(const DateTime&) const = default;  // NOLINT(modernize-use-nullptr)
    constexpr DateTime operator+(TimeSpan span) const {
        return DateTime{tick_math::SaturatingAdd(file_time, span.ticks)};
    }
    constexpr DateTime operator-(TimeSpan span) const {
        return DateTime{tick_math::SaturatingSub(file_time, span.ticks)};
    }
    constexpr TimeSpan operator-(DateTime other) const {
        return TimeSpan{tick_math::SaturatingSub(file_time, other.file_time)};
    }
};

// The same sums and differences as the operators; none when the exact result does not fit.
constexpr std::optional<TimeSpan> CheckedSum(TimeSpan a, TimeSpan b) {
    const std::optional<int64_t> ticks = tick_math::CheckedAdd(a.ticks, b.ticks);
    return ticks ? std::optional<TimeSpan>(TimeSpan{*ticks}) : std::nullopt;
}

constexpr std::optional<DateTime> CheckedSum(DateTime t, TimeSpan span) {
    const std::optional<int64_t> ticks = tick_math::CheckedAdd(t.file_time, span.ticks);
    return ticks ? std::optional<DateTime>(DateTime{*ticks}) : std::nullopt;
}

constexpr std::optional<TimeSpan> CheckedDifference(DateTime later, DateTime earlier) {
    const std::optional<int64_t> ticks = tick_math::CheckedSub(later.file_time, earlier.file_time);
    return ticks ? std::optional<TimeSpan>(TimeSpan{*ticks}) : std::nullopt;
}

}  // namespace starhold
