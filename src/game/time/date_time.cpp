// Calendar arithmetic, formatting and parsing of DateTime and TimeSpan.
#include "game/time/date_time.h"

#include <array>
#include <cctype>
#include <cstdio>

#include "game/core/safeguards.h"

namespace starhold {

namespace {

// Converts between tick counts, calendar fields and text. The calendar helpers count days from
// 1970, so FromCivil and ToCivil shift by the day constant below to reach the 1601 epoch of
// file_time. For text, DateTime::Parse picks a date layout from the first characters and a Scanner
// moves left to right; FinishWithTime then reads time and zone and requires the end of the text,
// and Build checks the ranges before calling FromCivil. Text that does not fit gives nullopt.
constexpr int64_t kTicksPerSecond = TimeSpan::kTicksPerSecond;
constexpr int64_t kTicksPerDay = TimeSpan::kTicksPerDay;
// 369 years of 365 days plus 89 leap days: 92 multiples of four from 1604 to 1968, less 1700, 1800
// and 1900.
constexpr int64_t kDaysFrom1601To1970 = 134774;

// Days since 1970-01-01 of a proleptic Gregorian date.
constexpr int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // Years are counted from 1 March here, which puts the leap day at the very end; January and
    // February belong to the year before.
    y -= m <= 2 ? 1 : 0;
    // Division truncates towards zero, so negative years are shifted to round down: year -1 gives
    // era -1 and yoe 399, never a negative yoe.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    // With March as month 0, (153 * month + 2) / 5 is the number of days before that month: 31 for
    // April, 61 for May.
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era of 400 years has 146097 days, and 719468 days lie between 0000-03-01 and 1970-01-01.
    // For 1970-01-01 itself era is 4 and doe is 135080, so the result is 584388 + 135080 - 719468
    // = 0.
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

struct Ymd {
    int64_t y;
    unsigned m, d;
};

// Undoes DaysFromCivil step by step; a change to the March-based counting in one has to be made in
// the other.
constexpr Ymd CivilFromDays(int64_t z) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    // The corrections take out the leap days before dividing by 365. On the last day of an era,
    // doe 146096, they give (146096 - 100 + 4 - 1) / 365 = 399; a plain division would give 400, a
    // year too many.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t y = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Inverts the month formula: day 306 gives 1532 / 153 = 10, which becomes January, and the
    // line below then finds day 1.
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return {y + (m <= 2 ? 1 : 0), m, d};
}

// The month indexes the table, so it must be 1 to 12; Build tests that before calling.
int DaysInMonth(int year, int month) {
    static constexpr std::array<int, 12> kDays{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[static_cast<size_t>(month - 1)];
}

// A small cursor over the text being parsed.
class Scanner {
  public:
    explicit Scanner(std::string_view text) : text_(text) {}

    bool AtEnd() const { return pos_ >= text_.size(); }
    // The '\0' at the end lets callers compare the next character without a bounds test, and
    // Accept fails there for the characters it is called with.
    char Peek() const { return AtEnd() ? '\0' : text_[pos_]; }
    void SkipSpaces() {
        // The cast matters: the <cctype> functions are undefined for negative values, which a
        // plain char can hold for non-ASCII bytes.
        while (!AtEnd() && std::isspace(static_cast<unsigned char>(text_[pos_])) != 0) {
            ++pos_;
        }
    }
    bool Accept(char c) {
        if (Peek() == c) {
            ++pos_;
            return true;
        }
        return false;
    }
    // Reads min..max decimal digits; digits_read receives how many were read.
    std::optional<int64_t> Number(int min_digits, int max_digits, int* digits_read = nullptr) {
        int64_t value = 0;
        int count = 0;
        // Stops at max_digits even when more digits follow. No caller asks for more than eight, so
        // value cannot overflow.
        while (count < max_digits && !AtEnd() && std::isdigit(static_cast<unsigned char>(text_[pos_])) != 0) {
            value = value * 10 + (text_[pos_] - '0');
            ++pos_;
            ++count;
        }
        if (digits_read != nullptr) {
            *digits_read = count;
        }
        // The digits already read stay consumed; a caller that wants to try another reading has to
        // Seek back itself.
        if (count < min_digits) {
            return std::nullopt;
        }
        return value;
    }
    // Digits beyond any count that matters (finer than 100 ns), passed over without reading their value.
    void SkipDigits() {
        while (!AtEnd() && std::isdigit(static_cast<unsigned char>(text_[pos_])) != 0) {
            ++pos_;
        }
    }
    std::string_view Word() {
        const size_t start = pos_;
        while (!AtEnd() && std::isalpha(static_cast<unsigned char>(text_[pos_])) != 0) {
            ++pos_;
        }
        return text_.substr(start, pos_ - start);
    }
    size_t Pos() const { return pos_; }
    void Seek(size_t pos) { pos_ = pos; }

  private:
    std::string_view text_;
    size_t pos_ = 0;
};

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

// Only the first three letters count, in either case, so "Dec" and "december" both give 12. 0
// means no month.
int MonthFromName(std::string_view name) {
    static constexpr std::array<std::string_view, 12> kNames{"jan", "feb", "mar", "apr", "may", "jun",
                                                             "jul", "aug", "sep", "oct", "nov", "dec"};
    if (name.size() < 3) {
        return 0;
    }
    for (size_t i = 0; i < kNames.size(); ++i) {
        if (EqualsIgnoreCase(name.substr(0, 3), kNames[i])) {
            return static_cast<int>(i) + 1;
        }
    }
    return 0;
}

// The defaults are midnight, which is what a date without a time gets.
struct TimeOfDay {
    int hour = 0, minute = 0, second = 0;
    int64_t fraction = 0;  // 100-ns ticks
};

// "hh:mm[:ss[.fffffff]] [AM|PM]"
std::optional<TimeOfDay> ParseTimeOfDay(Scanner& s) {
    TimeOfDay t;
    auto h = s.Number(1, 2);
    if (!h || !s.Accept(':')) {
        return std::nullopt;
    }
    auto mi = s.Number(2, 2);
    if (!mi) {
        return std::nullopt;
    }
    t.hour = static_cast<int>(*h);
    t.minute = static_cast<int>(*mi);
    if (s.Accept(':')) {
        auto sec = s.Number(2, 2);
        if (!sec) {
            return std::nullopt;
        }
        t.second = static_cast<int>(*sec);
        if (s.Accept('.') || s.Accept(',')) {
            int digits = 0;
            auto frac = s.Number(1, 7, &digits);
            if (!frac) {
                return std::nullopt;
            }
            int64_t value = *frac;
            // The digits are padded to seven places to become ticks: ".5" reads as 5 with one
            // digit and grows to 5000000, half a second.
            for (int i = digits; i < 7; ++i) {
                value *= 10;
            }
            t.fraction = value;
            s.SkipDigits();  // finer digits than 100 ns are dropped
        }
    }
    // The next word may be a zone such as GMT and not AM or PM, so the position is kept and
    // restored for ParseZone.
    const size_t before = s.Pos();
    s.SkipSpaces();
    const std::string_view word = s.Word();
    if (EqualsIgnoreCase(word, "AM") || EqualsIgnoreCase(word, "PM")) {
        if (t.hour < 1 || t.hour > 12) {
            return std::nullopt;
        }
        // Hour 12 is the first of its half day: 12 AM becomes 0, 12 PM becomes 12 and 1 PM becomes
        // 13.
        t.hour %= 12;
        if (EqualsIgnoreCase(word, "PM")) {
            t.hour += 12;
        }
    } else {
        s.Seek(before);
    }
    // Number never returns a negative value, so upper limits are enough. Second 60 is let through
    // for leap seconds and lowered to 59 in Build.
    if (t.hour > 23 || t.minute > 59 || t.second > 60) {
        return std::nullopt;
    }
    return t;
}

// Optional zone at the end: Z, UTC, GMT, +hh:mm, +hhmm, -hh. Returns the offset to subtract, in ticks.
std::optional<int64_t> ParseZone(Scanner& s) {
    s.SkipSpaces();
    if (s.AtEnd()) {
        return 0;
    }
    if (s.Accept('Z') || s.Accept('z')) {
        return 0;
    }
    const char sign = s.Peek();
    if (sign == '+' || sign == '-') {
        s.Accept(sign);
        int digits = 0;
        // The digit count tells the forms apart: "+0530" is read whole as 530 and split into 5 and
        // 30, while "+05:30" stops at the colon after two digits.
        auto hh = s.Number(2, 4, &digits);
        if (!hh) {
            return std::nullopt;
        }
        int64_t hours = *hh;
        int64_t minutes = 0;
        if (digits == 4) {
            minutes = hours % 100;
            hours /= 100;
        } else if (digits == 3) {
            return std::nullopt;
        } else if (s.Accept(':')) {
            auto mm = s.Number(2, 2);
            if (!mm) {
                return std::nullopt;
            }
            minutes = *mm;
        }
        if (hours > 14 || minutes > 59) {
            return std::nullopt;
        }
        // "+02:00" gives 7200 s in ticks. The caller subtracts it, so 12:00+02:00 becomes 10:00
        // UTC.
        const int64_t offset = (hours * 3600 + minutes * 60) * kTicksPerSecond;
        return sign == '+' ? offset : -offset;
    }
    const std::string_view word = s.Word();
    if (EqualsIgnoreCase(word, "UTC") || EqualsIgnoreCase(word, "GMT")) {
        return 0;
    }
    return std::nullopt;
}

std::optional<DateTime> Build(int64_t year, int64_t month, int64_t day, const TimeOfDay& t) {
    // The order of the tests matters: DaysInMonth is reached only with a valid month, since ||
    // stops at the first true part.
    if (year < 1601 || year > 9999 || month < 1 || month > 12 || day < 1 ||
        day > DaysInMonth(static_cast<int>(year), static_cast<int>(month))) {
        return std::nullopt;
    }
    // Second 60 is held at 59, so 23:59:60 stays on its own day.
    return DateTime::FromCivil(static_cast<int>(year), static_cast<int>(month), static_cast<int>(day), t.hour,
                               t.minute, std::min(t.second, 59), t.fraction);
}

// Everything after the date: optional time of day, then an optional zone, then the end.
std::optional<DateTime> FinishWithTime(Scanner& s, int64_t year, int64_t month, int64_t day, bool iso) {
    TimeOfDay t;
    // After a T a time must follow at once, whereas the other branch accepts a date that stands
    // alone.
    if (iso && (s.Accept('T') || s.Accept('t'))) {
        auto parsed = ParseTimeOfDay(s);
        if (!parsed) {
            return std::nullopt;
        }
        t = *parsed;
    } else {
        const size_t before = s.Pos();
        s.SkipSpaces();
        // Only a digit starts a time here. Other text is left to ParseZone, so a date followed
        // directly by "GMT" reads as midnight.
        if (!s.AtEnd() && std::isdigit(static_cast<unsigned char>(s.Peek())) != 0) {
            auto parsed = ParseTimeOfDay(s);
            if (!parsed) {
                return std::nullopt;
            }
            t = *parsed;
        } else {
            s.Seek(before);
        }
    }
    auto zone = ParseZone(s);
    s.SkipSpaces();
    if (!zone || !s.AtEnd()) {
        return std::nullopt;
    }
    auto result = Build(year, month, day, t);
    if (!result) {
        return std::nullopt;
    }
    // Applied to the finished point in time and not to the fields, so the date can change as well:
    // 2026-01-01T00:30+01:00 becomes 2025-12-31T23:30Z.
    return *result - TimeSpan::FromTicks(*zone);
}

}  // namespace

TimeSpan TimeSpan::FromSeconds(double seconds) {
    // A double holds every whole tick only up to 2^53, about 28.5 years; longer spans can land
    // slightly off the exact tick.
    return TimeSpan{tick_math::SaturatingRound(seconds * static_cast<double>(kTicksPerSecond))};
}

std::string TimeSpan::ToConstantString() const {
    const bool negative = ticks < 0;
    // Work in unsigned so the most negative span formats too.
    const uint64_t magnitude = negative ? 0ULL - static_cast<uint64_t>(ticks) : static_cast<uint64_t>(ticks);
    const uint64_t per_second = kTicksPerSecond;
    // For -1.5 s the magnitude is 15000000 ticks: the fraction is 5000000, one second remains, and
    // the text is "-00:00:01.5000000".
    const uint64_t fraction = magnitude % per_second;
    uint64_t total_seconds = magnitude / per_second;
    const uint64_t days = total_seconds / 86400;
    total_seconds %= 86400;
    // The longest text, that of MinValue, has 26 characters, so n stays inside the buffer through
    // all the appends.
    std::array<char, 64> buffer{};
    int n = std::snprintf(buffer.data(), buffer.size(), "%s", negative ? "-" : "");
    if (days > 0) {
        n += std::snprintf(buffer.data() + n, buffer.size() - static_cast<size_t>(n), "%llu.",
                           static_cast<unsigned long long>(days));
    }
    n += std::snprintf(buffer.data() + n, buffer.size() - static_cast<size_t>(n), "%02llu:%02llu:%02llu",
                       static_cast<unsigned long long>(total_seconds / 3600),
                       static_cast<unsigned long long>(total_seconds / 60 % 60),
                       static_cast<unsigned long long>(total_seconds % 60));
    if (fraction > 0) {
        std::snprintf(buffer.data() + n, buffer.size() - static_cast<size_t>(n), ".%07llu",
                      static_cast<unsigned long long>(fraction));
    }
    return std::string(buffer.data());
}

std::optional<TimeSpan> TimeSpan::ParseConstant(std::string_view text) {
    Scanner s(text);
    s.SkipSpaces();
    const bool negative = s.Accept('-');
    auto first = s.Number(1, 8);
    if (!first) {
        return std::nullopt;
    }
    int64_t days = 0;
    int64_t hours = 0;
    int64_t minutes = 0;
    int64_t seconds = 0;
    int64_t fraction = 0;
    bool days_only = false;
    // The character after the first number decides what it was: "5" is five days, "5:30" is 5 h 30
    // min and "5.06:30" is 5 days 6 h 30 min.
    if (s.Accept('.')) {
        days = *first;
        auto h = s.Number(1, 2);
        if (!h || !s.Accept(':')) {
            return std::nullopt;
        }
        hours = *h;
    } else if (s.Accept(':')) {
        hours = *first;
    } else {
        days = *first;
        days_only = true;
    }
    if (!days_only) {
        auto mi = s.Number(2, 2);
        if (!mi) {
            return std::nullopt;
        }
        minutes = *mi;
        if (s.Accept(':')) {
            auto sec = s.Number(2, 2);
            if (!sec) {
                return std::nullopt;
            }
            seconds = *sec;
            if (s.Accept('.')) {
                int digits = 0;
                auto frac = s.Number(1, 7, &digits);
                if (!frac) {
                    return std::nullopt;
                }
                fraction = *frac;
                for (int i = digits; i < 7; ++i) {
                    fraction *= 10;
                }
            }
        }
    }
    s.SkipSpaces();
    // Hours do not carry into days: "24:00" is refused and has to be written "1.00:00".
    if (!s.AtEnd() || hours > 23 || minutes > 59 || seconds > 59) {
        return std::nullopt;
    }
    // Summed with the sign on each part, so the most negative span (whose magnitude exceeds the largest
    // positive one by a tick) reads exactly; a span beyond the range is no span.
    const int64_t sign = negative ? -1 : 1;
    const int64_t parts[][2] = {{days, kTicksPerDay},
                                {hours, 3600 * kTicksPerSecond},
                                {minutes, 60 * kTicksPerSecond},
                                {seconds, kTicksPerSecond},
                                {fraction, 1}};
    std::optional<int64_t> total = 0;
    for (const auto& [count, unit] : parts) {
        // Eight day digits can exceed the range: 99999999 days would be about 8.6e19 ticks, beyond
        // 64 bits, so CheckedMul yields nothing and the text is refused.
        const std::optional<int64_t> part = tick_math::CheckedMul(sign * count, unit);
        // total can be dereferenced because the loop returns as soon as it is empty.
        total = part ? tick_math::CheckedAdd(*total, *part) : std::nullopt;
        if (!total) {
            return std::nullopt;
        }
    }
    return TimeSpan{*total};
}

DateTime DateTime::FromCivil(int year, int month, int day, int hour, int minute, int second,
                             int64_t fraction_ticks) {
    // The fields are not checked here. A day past the month's end simply runs on, so 32 January
    // comes out as 1 February; Build rejects such dates before this call.
    const int64_t days =
        DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) + kDaysFrom1601To1970;
    const int64_t seconds = static_cast<int64_t>(hour) * 3600 + static_cast<int64_t>(minute) * 60 + second;
    // Far years hold at the ends of the range like the operators do.
    const int64_t ticks = tick_math::SaturatingAdd(tick_math::SaturatingMul(days, kTicksPerDay),
                                                   tick_math::SaturatingMul(seconds, kTicksPerSecond));
    return DateTime{tick_math::SaturatingAdd(ticks, fraction_ticks)};
}

DateTime DateTime::FromUnixSeconds(double seconds) {
    // The epoch is added with the saturating operator, so an extreme number of seconds holds at
    // the end of the range.
    return DateTime{kDaysFrom1601To1970 * kTicksPerDay} + TimeSpan::FromSeconds(seconds);
}

double DateTime::ToUnixSeconds() const {
    constexpr int64_t kUnixEpoch = kDaysFrom1601To1970 * kTicksPerDay;
    // Exact in ticks where the difference fits; in double (a few ticks coarser) near the ends of the range.
    const std::optional<int64_t> since = tick_math::CheckedSub(file_time, kUnixEpoch);
    const double ticks = since ? static_cast<double>(*since)
                               : static_cast<double>(file_time) - static_cast<double>(kUnixEpoch);
    return ticks / kTicksPerSecond;
}

DateTime::Civil DateTime::ToCivil() const {
    int64_t days = file_time / kTicksPerDay;
    int64_t rest = file_time % kTicksPerDay;
    // Before 1601 the remainder is negative, so a day is borrowed. For file_time -1, days goes
    // from 0 to -1 and rest becomes one tick short of a full day: 1600-12-31 23:59:59.9999999.
    if (rest < 0) {
        rest += kTicksPerDay;
        --days;
    }
    const Ymd ymd = CivilFromDays(days - kDaysFrom1601To1970);
    const int64_t seconds = rest / kTicksPerSecond;
    return Civil{static_cast<int>(ymd.y),
                 static_cast<int>(ymd.m),
                 static_cast<int>(ymd.d),
                 static_cast<int>(seconds / 3600),
                 static_cast<int>(seconds / 60 % 60),
                 static_cast<int>(seconds % 60),
                 rest % kTicksPerSecond};
}

std::string DateTime::ToIsoString() const {
    const Civil c = ToCivil();
    std::array<char, 48> buffer{};
    // Seven fraction digits are exactly one tick fine, so Parse gets the same value back for years
    // 1601 to 9999. %04d is a minimum width: later years print five digits, which Parse does not
    // accept.
    std::snprintf(buffer.data(), buffer.size(), "%04d-%02d-%02dT%02d:%02d:%02d.%07lldZ", c.year, c.month,
                  c.day, c.hour, c.minute, c.second, static_cast<long long>(c.fraction_ticks));
    return std::string(buffer.data());
}

std::optional<DateTime> DateTime::Parse(std::string_view text) {
    Scanner s(text);
    s.SkipSpaces();
    if (s.AtEnd()) {
        return std::nullopt;
    }
    // RFC 1123: "Wed, 23 Dec 2026 01:38:30 GMT" (the weekday is optional and not checked).
    if (std::isalpha(static_cast<unsigned char>(s.Peek())) != 0) {
        s.Word();
        s.Accept(',');
        s.SkipSpaces();
        auto day = s.Number(1, 2);
        s.SkipSpaces();
        const int month = MonthFromName(s.Word());
        s.SkipSpaces();
        auto year = s.Number(4, 4);
        // The three reads are judged together; a failed read cannot run past the end of the text,
        // so continuing after it is harmless.
        if (!day || month == 0 || !year) {
            return std::nullopt;
        }
        return FinishWithTime(s, *year, month, *day, false);
    }
    int digits = 0;
    auto first = s.Number(1, 4, &digits);
    if (!first) {
        return std::nullopt;
    }
    // The digit count is tested before Accept, so a separator is consumed only by the layout it
    // belongs to and stays in place for the branches below.
    if (digits == 4 && (s.Accept('-') || s.Accept('/'))) {  // ISO: yyyy-mm-dd
        auto month = s.Number(1, 2);
        if (!month || !(s.Accept('-') || s.Accept('/'))) {
            return std::nullopt;
        }
        auto day = s.Number(1, 2);
        if (!day) {
            return std::nullopt;
        }
        // Only this layout passes true, which allows the T before the time.
        return FinishWithTime(s, *first, *month, *day, true);
    }
    // The separator settles the order of day and month: "03/04/2026" is 4 March, while
    // "03.04.2026" in the next branch is 3 April.
    if (digits <= 2 && s.Accept('/')) {  // US: mm/dd/yyyy
        auto day = s.Number(1, 2);
        if (!day || !s.Accept('/')) {
            return std::nullopt;
        }
        auto year = s.Number(4, 4);
        if (!year) {
            return std::nullopt;
        }
        return FinishWithTime(s, *year, *first, *day, false);
    }
    if (digits <= 2 && s.Accept('.')) {  // European: dd.mm.yyyy
        auto month = s.Number(1, 2);
        if (!month || !s.Accept('.')) {
            return std::nullopt;
        }
        auto year = s.Number(4, 4);
        if (!year) {
            return std::nullopt;
        }
        return FinishWithTime(s, *year, *month, *first, false);
    }
    // Reached when no layout fits, for example with three leading digits or with "20261223", where
    // a digit follows the first four.
    return std::nullopt;
}

}  // namespace starhold
