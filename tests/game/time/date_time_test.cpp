// Calendar conversion, the time-span text form and the date-time texts the time client accepts.
#include "game/time/date_time.h"

#include <gtest/gtest.h>

namespace starhold {
namespace {

TEST(DateTime, FileTimeEpochAndUnixEpoch) {
    EXPECT_EQ(DateTime{}.ToIsoString(), "1601-01-01T00:00:00.0000000Z");
    const DateTime unix_epoch = DateTime::FromCivil(1970, 1, 1);
    EXPECT_EQ(unix_epoch.ToFileTime(), 116444736000000000LL);
    EXPECT_DOUBLE_EQ(unix_epoch.ToUnixSeconds(), 0.0);
    const DateTime leap = DateTime::FromCivil(2024, 2, 29, 23, 59, 59, 1234567);
    EXPECT_EQ(leap.ToIsoString(), "2024-02-29T23:59:59.1234567Z");
    EXPECT_EQ((leap + TimeSpan::FromSeconds(1)).ToIsoString(), "2024-03-01T00:00:00.1234567Z");
}

struct ParseCase {
    const char* text;
    const char* iso;  // nullptr: must not parse
};

class DateTimeParse : public testing::TestWithParam<ParseCase> {};

TEST_P(DateTimeParse, ReadsCommonForms) {
    const ParseCase& c = GetParam();
    const std::optional<DateTime> parsed = DateTime::Parse(c.text);
    if (c.iso == nullptr) {
        EXPECT_FALSE(parsed.has_value()) << c.text;
    } else {
        ASSERT_TRUE(parsed.has_value()) << c.text;
        EXPECT_EQ(parsed->ToIsoString(), c.iso) << c.text;
    }
}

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
                    ParseCase{"12/23/2026 13:00:00 PM", nullptr}));

TEST(TimeSpan, ConstantFormRoundTrips) {
    const TimeSpan span = TimeSpan::FromSeconds(86400 + 2 * 3600 + 3 * 60 + 4.5);
    EXPECT_EQ(span.ToConstantString(), "1.02:03:04.5000000");
    EXPECT_EQ(TimeSpan{}.ToConstantString(), "00:00:00");
    EXPECT_EQ((-TimeSpan::FromMinutes(90)).ToConstantString(), "-01:30:00");
    for (const char* text : {"1.02:03:04.5000000", "00:00:00", "-01:30:00", "123.23:59:59.9999999"}) {
        const std::optional<TimeSpan> parsed = TimeSpan::ParseConstant(text);
        ASSERT_TRUE(parsed.has_value()) << text;
        EXPECT_EQ(parsed->ToConstantString(), text);
    }
    EXPECT_EQ(TimeSpan::ParseConstant("0"), TimeSpan{});
    EXPECT_EQ(TimeSpan::ParseConstant("2"), TimeSpan::FromHours(48));
    for (const char* bad : {"", "abc", "1:2", "24:00:00", "00:60:00", "1.2.3", "00:00:00.12345678"}) {
        EXPECT_FALSE(TimeSpan::ParseConstant(bad).has_value()) << bad;
    }
}

}  // namespace
}  // namespace starhold
