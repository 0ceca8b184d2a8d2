// Formats the UTC time the server reports, with the optional clock offset.
#include "server/time_text.h"

#include <cctype>
#include <charconv>
#include <cstdio>

namespace server {
namespace {

using Ticks = std::chrono::duration<long long, std::ratio<1, 10'000'000>>;  // 100-ns units
// Seven decimals of a second are exactly one Tick, so an accepted fraction converts without
// rounding. The largest, 9999999, also fits the int that Digits returns.
constexpr size_t kMaxFractionDigits = 7;

// Exactly `digits` decimal digits at `at`; none otherwise.
std::optional<int> Digits(std::string_view text, size_t at, size_t digits) {
    // Checked before substr, which would otherwise hand back a shortened field at the end of the
    // text.
    if (at + digits > text.size()) {
        return std::nullopt;
    }
    const std::string_view field = text.substr(at, digits);
    for (const char c : field) {
        if (std::isdigit(static_cast<unsigned char>(c)) == 0) {
            return std::nullopt;
        }
    }
    // The result of from_chars needs no check: the loop has admitted nothing but digits, so no
    // sign gets through, and the widths asked for, at most seven, fit an int.
    int value = 0;
    std::from_chars(field.data(), field.data() + field.size(), value);
    return value;
}

}  // namespace

std::string FormatUtcTime(std::chrono::system_clock::time_point when) {
    // floor, not truncation toward zero, so times before 1970 still get a fraction in [0, 1) s.
    const Ticks ticks = std::chrono::floor<Ticks>(when.time_since_epoch());
    // The day is floored too, so the time of day is not negative. One tick before 1970 gives day
    // -1 and 863999999999 ticks, written as 1969-12-31T23:59:59.9999999Z.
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

std::optional<std::chrono::system_clock::time_point> ParseUtcTime(std::string_view text) {
    // YYYY-MM-DDTHH:MM:SS, then an optional fraction, then Z.
    static constexpr std::string_view kSeparators = "--T::";
    static constexpr size_t kSeparatorAt[] = {4, 7, 10, 13, 16};
    for (size_t i = 0; i < kSeparators.size(); ++i) {
        if (kSeparatorAt[i] >= text.size() || text[kSeparatorAt[i]] != kSeparators[i]) {
            return std::nullopt;
        }
    }
    const auto year = Digits(text, 0, 4);
    const auto month = Digits(text, 5, 2);
    const auto day = Digits(text, 8, 2);
    const auto hours = Digits(text, 11, 2);
    const auto minutes = Digits(text, 14, 2);
    const auto seconds = Digits(text, 17, 2);
    // A leap second written as 60 is refused here. Month and day have no limits at this point,
    // because they depend on each other and date.ok() judges them together.
    if (!year || !month || !day || !hours || !minutes || !seconds || *year < kFirstYear ||
        *year > kLastYear || *hours > 23 || *minutes > 59 || *seconds > 59) {
        return std::nullopt;
    }
    const std::chrono::year_month_day date{std::chrono::year{*year},
                                           std::chrono::month{static_cast<unsigned>(*month)},
                                           std::chrono::day{static_cast<unsigned>(*day)}};
    // Refuses month 13 or 2026-02-30, but accepts 2028-02-29.
    if (!date.ok()) {
        return std::nullopt;
    }
    // The length of YYYY-MM-DDTHH:MM:SS, so this is the first character after the seconds.
    size_t at = 19;
    long long fraction_ticks = 0;
    if (at < text.size() && text[at] == '.') {
        ++at;
        size_t digits = 0;
        while (at + digits < text.size() &&
               std::isdigit(static_cast<unsigned char>(text[at + digits])) != 0) {
            ++digits;
        }
        // A bare dot or an eighth digit refuses the text. Past this check Digits must succeed,
        // which is why its result is dereferenced directly.
        if (digits == 0 || digits > kMaxFractionDigits) {
            return std::nullopt;
        }
        fraction_ticks = *Digits(text, at, digits);
        // Scales the digits to ticks: "5" is multiplied by ten six times and becomes 5000000
        // ticks, half a second.
        for (size_t pad = digits; pad < kMaxFractionDigits; ++pad) {
            fraction_ticks *= 10;
        }
        at += digits;
    }
    // Exactly one character may remain, and it must be a capital Z; an offset such as +00:00 or
    // trailing text is refused.
    if (at + 1 != text.size() || text[at] != 'Z') {
        return std::nullopt;
    }
    return std::chrono::sys_days{date} + std::chrono::hours{*hours} + std::chrono::minutes{*minutes} +
           std::chrono::seconds{*seconds} +
           std::chrono::duration_cast<std::chrono::system_clock::duration>(Ticks{fraction_ticks});
}

std::chrono::system_clock::time_point ShiftedNow(double offset_seconds) {
    // Rounded to whole clock ticks, since adding a duration of doubles would give a time point
    // that does not convert back implicitly. The range is not checked here, so the offset must be
    // finite and fit the clock.
    const auto offset = std::chrono::round<std::chrono::system_clock::duration>(
        std::chrono::duration<double>(offset_seconds));
    return std::chrono::system_clock::now() + offset;
}

}  // namespace server
