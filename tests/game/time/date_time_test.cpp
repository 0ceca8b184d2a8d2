// Calendar conversion, the time-span text form, the date-time texts the time client accepts, and arithmetic
// that holds at the ends of the 64-bit range instead of wrapping.
#include "game/time/date_time.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

namespace starhold {
namespace {

// Times are held as signed 64-bit counts of 100 ns ticks, a span as a length and a point in time
// as ticks since 1601, and these tests check how such counts are built, printed, read and
// combined. Texts go through a parser that yields an empty optional on refusal, and the accepted
// ones are printed again, so reader and writer are checked against each other. The plain operators
// and factories clamp to the end of the range, while the checked functions report the same
// situation as an empty optional. The tests share no state and can run in any order.
TEST(DateTime, FileTimeEpochAndUnixEpoch) {
    EXPECT_EQ(DateTime{}.ToIsoString(), "1601-01-01T00:00:00.0000000Z");
    const DateTime unix_epoch = DateTime::FromCivil(1970, 1, 1);
    // From 1601 to 1970 there are 369 years with 89 leap days, so 134774 days, or 11644473600
    // seconds, at ten million ticks each.
    EXPECT_EQ(unix_epoch.ToFileTime(), 116444736000000000LL);
    EXPECT_DOUBLE_EQ(unix_epoch.ToUnixSeconds(), 0.0);
    // The last argument is in ticks, so 1234567 is 0.1234567 s and fills all seven printed digits.
    const DateTime leap = DateTime::FromCivil(2024, 2, 29, 23, 59, 59, 1234567);
    EXPECT_EQ(leap.ToIsoString(), "2024-02-29T23:59:59.1234567Z");
    // One added second carries through seconds, minutes, hours and the leap day into March, while
    // the fraction stays as it was.
    EXPECT_EQ((leap + TimeSpan::FromSeconds(1)).ToIsoString(), "2024-03-01T00:00:00.1234567Z");
}

struct ParseCase {
    const char* text;
    const char* iso;  // nullptr: must not parse
};

// The fixture holds no state. Its parameter is one row of the table, so each text runs and fails
// as a test of its own.
class DateTimeParse : public testing::TestWithParam<ParseCase> {};

TEST_P(DateTimeParse, ReadsCommonForms) {
    const ParseCase& c = GetParam();
    const std::optional<DateTime> parsed = DateTime::Parse(c.text);
    if (c.iso == nullptr) {
        EXPECT_FALSE(parsed.has_value()) << c.text;
    } else {
        // This has to be fatal, because the next line dereferences the optional.
        ASSERT_TRUE(parsed.has_value()) << c.text;
        EXPECT_EQ(parsed->ToIsoString(), c.iso) << c.text;
    }
}

// An offset is removed to reach UTC: 01:38:30.5 at +02:00 is 23:38:30.5 on the day before, and
// 01:38:30 at -0130 is 03:08:30. A text without a zone is taken as UTC. In the 12-hour form 12:05
// AM is 00:05, and hour 13 with PM is refused. White space around the text is ignored but other
// trailing text is not, and an impossible day such as February 30 is refused, not rolled into
// March.
INSTANTIATE_TEST_SUITE_P(
    Texts, DateTimeParse,
    testing::Values(ParseCase{"2026-12-23T01:38:30.1234567Z", "2026-12-23T01:38:30.1234567Z"},
                    ParseCase{"2026-12-23T01:38:30Z", "2026-12-23T01:38:30.0000000Z"},
                    ParseCase{"2026-12-23 01:38:30", "2026-12-23T01:38:30.0000000Z"},
                    ParseCase{"2026-12-23T01:38:30.5+02:00", "2026-12-22T23:38:30.5000000Z"},
                    ParseCase{"2026-12-23T01:38:30-0130", "2026-12-23T03:08:30.0000000Z"},
                    ParseCase{"2026-12-23", "2026-12-23T00:00:00.0000000Z"},
                    ParseCase{"Wed, 23 Dec 2026 01:38:30 GMT", "2026-12-23T01:38:30.0000000Z"},
                    ParseCase{"12/23/2026 01:38:30", "2026-12-23T01:38:30.0000000Z"},
                    ParseCase{"12/23/2026 1:38:30 PM", "2026-12-23T13:38:30.0000000Z"},
                    ParseCase{"12/23/2026 12:05:00 AM", "2026-12-23T00:05:00.0000000Z"},
                    ParseCase{"23.12.2026 01:38:30", "2026-12-23T01:38:30.0000000Z"},
                    ParseCase{"  2026-12-23T01:38:30Z\n", "2026-12-23T01:38:30.0000000Z"},
                    ParseCase{"", nullptr}, ParseCase{"hello", nullptr},
                    ParseCase{"<html>busy</html>", nullptr}, ParseCase{"2026-02-30", nullptr},
                    ParseCase{"2026-13-01", nullptr}, ParseCase{"2026-12-23T25:00:00", nullptr},
                    ParseCase{"2026-12-23T01:38:30Z trailing", nullptr},
                    ParseCase{"12/23/2026 13:00:00 PM", nullptr},
                    // Digits finer than 100 ns, however many, are dropped.
                    ParseCase{"2026-12-23T01:38:30.12345678901234567890123456789012Z",
                              "2026-12-23T01:38:30.1234567Z"}));

TEST(TimeSpan, ConstantFormRoundTrips) {
    // The sum is 93784.5 s, which a double holds exactly, so the expected text needs no tolerance:
    // one day, then 02:03:04 and half a second.
    const TimeSpan span = TimeSpan::FromSeconds(86400 + 2 * 3600 + 3 * 60 + 4.5);
    EXPECT_EQ(span.ToConstantString(), "1.02:03:04.5000000");
    // The day part and the fraction are left out when they are zero, but hours, minutes and
    // seconds are kept.
    EXPECT_EQ(TimeSpan{}.ToConstantString(), "00:00:00");
    EXPECT_EQ((-TimeSpan::FromMinutes(90)).ToConstantString(), "-01:30:00");
    // These texts are already in the form the writer produces, so reading and writing must return
    // them unchanged. The last one is a single tick short of 124 days.
    for (const char* text : {"1.02:03:04.5000000", "00:00:00", "-01:30:00", "123.23:59:59.9999999"}) {
        const std::optional<TimeSpan> parsed = TimeSpan::ParseConstant(text);
        ASSERT_TRUE(parsed.has_value()) << text;
        EXPECT_EQ(parsed->ToConstantString(), text);
    }
    EXPECT_EQ(TimeSpan::ParseConstant("0"), TimeSpan{});
    // A number standing alone counts days, so "2" is 48 hours.
    EXPECT_EQ(TimeSpan::ParseConstant("2"), TimeSpan::FromHours(48));
    // Hours stop at 23 and minutes at 59, and a clock part needs all three fields. An eighth
    // fraction digit is refused here, whereas DateTime::Parse drops surplus digits.
    for (const char* bad : {"", "abc", "1:2", "24:00:00", "00:60:00", "1.2.3", "00:00:00.12345678"}) {
        EXPECT_FALSE(TimeSpan::ParseConstant(bad).has_value()) << bad;
    }
}

TEST(TimeSpan, TextsAtTheEndsOfTheRangeReadExactlyAndBeyondThemAreRefused) {
    struct Case {
        const char* text;
        std::optional<TimeSpan> span;
    };
    // The negative end reaches one tick further than the positive one, so the smallest span cannot
    // be read by building a positive count and negating it. 10675199 whole days still fit, but
    // 99999999 days would be about 8.6e19 ticks against a limit of about 9.2e18.
    const Case cases[] = {
        {"-10675199.02:48:05.4775808", TimeSpan::MinValue()},
        {"10675199.02:48:05.4775807", TimeSpan::MaxValue()},
        {"10675199.02:48:05.4775808", std::nullopt},   // one tick past the largest span
        {"-10675199.02:48:05.4775809", std::nullopt},  // one tick before the smallest
        {"99999999.00:00:00", std::nullopt},
        {"99999999", std::nullopt},
        {"-99999999", std::nullopt},
        {"10675199", TimeSpan::FromTicks(10675199 * TimeSpan::kTicksPerDay)},
    };
    for (const Case& c : cases) {
        // Two empty optionals compare equal, so this one line covers both the accepted and the
        // refused texts.
        EXPECT_EQ(TimeSpan::ParseConstant(c.text), c.span) << c.text;
        if (c.span) {  // what the game writes reads back
            EXPECT_EQ(TimeSpan::ParseConstant(c.span->ToConstantString()), c.span) << c.text;
        }
    }
}

TEST(TimeArithmetic, HoldsAtTheEndsOfTheRangeInsteadOfWrapping) {
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
    const TimeSpan tick = TimeSpan::FromTicks(1);
    const TimeSpan longest = TimeSpan::MaxValue();
    const TimeSpan most_negative = TimeSpan::MinValue();
    const DateTime latest = DateTime::MaxValue();
    const DateTime earliest = DateTime::MinValue();
    const DateTime now = DateTime::FromCivil(2026, 12, 23, 1, 38, 30);
    struct Case {
        const char* what;
        int64_t ticks;     // the result's ticks (a span) or file time (a point in time)
        int64_t expected;  // kMax or kMin where the exact result does not fit
    };
    // Each row is worked out to a plain tick count, so spans and dates share one table. Negating
    // the smallest span would give 2^63, one more than fits, and so clamps to kMax, while negating
    // the longest is exact at kMin + 1. Subtracting the earliest date from now adds 2^63 to a
    // positive file time and clamps too. The two "within the range" rows make sure that exact
    // results are not clamped, and NaN, which has no direction, becomes zero.
    const Case cases[] = {
        {"span + span above the range", (longest + tick).ticks, kMax},
        {"span + span below the range", (most_negative + -tick).ticks, kMin},
        {"span - span above the range", (longest - -tick).ticks, kMax},
        {"span - span below the range", (most_negative - tick).ticks, kMin},
        {"span + span within the range", (longest + most_negative).ticks, -1},
        {"negated most negative span", (-most_negative).ticks, kMax},
        {"negated longest span", (-longest).ticks, kMin + 1},
        {"date + span after the latest date", (latest + TimeSpan::FromMinutes(10)).file_time, kMax},
        {"date + negative span before the earliest", (earliest + -tick).file_time, kMin},
        {"date - span before the earliest date", (earliest - TimeSpan::FromMinutes(10)).file_time, kMin},
        {"date - negative span after the latest", (latest - most_negative).file_time, kMax},
        {"date - date, latest minus earliest", (latest - earliest).ticks, kMax},
        {"date - date, earliest minus latest", (earliest - latest).ticks, kMin},
        {"date - date, now minus the earliest", (now - earliest).ticks, kMax},
        {"date - date within the range", (latest - now).ticks, kMax - now.file_time},
        {"minutes beyond the range", TimeSpan::FromMinutes(kMax / 60).ticks, kMax},
        {"hours beyond the range, negative", TimeSpan::FromHours(kMin / 3600).ticks, kMin},
        {"seconds beyond the range", TimeSpan::FromSeconds(1e300).ticks, kMax},
        {"seconds of minus infinity", TimeSpan::FromSeconds(-HUGE_VAL).ticks, kMin},
        {"seconds of NaN", TimeSpan::FromSeconds(std::nan("")).ticks, 0},
        {"a year far beyond the range", DateTime::FromCivil(INT_MAX, 12, 31).file_time, kMax},
        {"a year far before it", DateTime::FromCivil(INT_MIN + 1, 1, 1).file_time, kMin},
        {"unix seconds beyond the range", DateTime::FromUnixSeconds(1e300).file_time, kMax},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.ticks, c.expected) << c.what;
    }
    // Unix seconds of the ends are finite and keep their sign.
    EXPECT_LT(earliest.ToUnixSeconds(), -9.2e11);
    // The largest file time is about 922337203685 s after 1601. Less the 11644473600 s up to 1970,
    // that leaves about 9.107e11, just above this bound.
    EXPECT_GT(latest.ToUnixSeconds(), 9.1e11);
    // The magnitude of this span does not fit in a signed 64-bit count, so the writer must print
    // it without relying on a plain negation.
    EXPECT_EQ(TimeSpan::MinValue().ToConstantString(), "-10675199.02:48:05.4775808");
}

TEST(TimeArithmetic, CheckedFormsTellWhenTheExactResultDoesNotFit) {
    const TimeSpan tick = TimeSpan::FromTicks(1);
    // A sum landing exactly on the largest span is a value, not a failure, so callers can tell a
    // true end of the range from a clamped result.
    EXPECT_EQ(CheckedSum(TimeSpan::MaxValue() - tick, tick), TimeSpan::MaxValue());
    EXPECT_EQ(CheckedSum(TimeSpan::MaxValue(), tick), std::nullopt);
    EXPECT_EQ(CheckedSum(TimeSpan::MinValue(), -tick), std::nullopt);
    EXPECT_EQ(CheckedSum(DateTime::MaxValue(), -tick), DateTime::MaxValue() - tick);
    EXPECT_EQ(CheckedSum(DateTime::MaxValue(), tick), std::nullopt);
    // A default DateTime has file time zero, so the difference is the largest count itself and
    // still fits.
    EXPECT_EQ(CheckedDifference(DateTime::MaxValue(), DateTime{}), TimeSpan::MaxValue());
    // Zero minus the smallest count is 2^63, one tick too many.
    EXPECT_EQ(CheckedDifference(DateTime{}, DateTime::MinValue()), std::nullopt);
    EXPECT_EQ(CheckedDifference(DateTime::MinValue(), DateTime::FromFileTime(1)), std::nullopt);
}

}  // namespace
}  // namespace starhold
