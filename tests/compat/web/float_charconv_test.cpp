// The web build's floating-point to_chars/from_chars against the native library, on many random values.
#define STARHOLD_FLOAT_CHARCONV_NAMESPACE compat_charconv
#include "compat/web/float_charconv.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Writes the same numbers with the fallback conversions and with the standard library and expects
// identical text. Random values and chosen edge cases pass through a table of formats, and the
// shortest forms are also read back and compared bit for bit. Separate tests feed both readers
// awkward texts and give the fallback writer ranges that are too short or just long enough. The
// seeds are fixed, so a failure can be repeated.
constexpr int kValues = 20000;

// A pass of the loop adds one or two values, so the result holds at least kValues before the edge
// cases are appended. The same seed gives the same list.
template <class T>
std::vector<T> RandomValues(uint32_t seed) {
    std::mt19937_64 random(seed);
    std::vector<T> values;
    using Bits = std::conditional_t<sizeof(T) == 4, uint32_t, uint64_t>;
    while (values.size() < kValues) {
        // Every bit pattern: tiny, huge and subnormal values alike.
        const T any = std::bit_cast<T>(static_cast<Bits>(random()));
        // Infinities and NaNs are dropped, because a NaN need not keep its bits through text.
        if (std::isfinite(any)) {
            values.push_back(any);
        }
        // Values people write: few digits, a decimal exponent near zero, where fixed and scientific compete.
        const auto digits = static_cast<double>(random() % 100000);
        // The exponent runs from -22 to 22, so the largest value, 99999e22, still fits a float.
        const int exponent = static_cast<int>(random() % 45) - 22;
        values.push_back(static_cast<T>(digits * std::pow(10.0, exponent)));
    }
    // Edge cases the random draw may miss: both zeros, the limits of the type, powers of ten
    // around 1e21, and 2 to the power 70 as a large exact integer.
    values.insert(values.end(), {T(0), -T(0), T(1), T(-1), T(0.1), T(100), T(1e20), T(1e21), T(1e22),
                                 T(123456), std::numeric_limits<T>::max(), std::numeric_limits<T>::min(),
                                 std::numeric_limits<T>::denorm_min(), std::numeric_limits<T>::lowest(),
                                 T(1180591620717411303424.0)});
    return values;
}

// An empty field selects a shorter to_chars overload instead of passing a default. Plain is
// therefore a case apart from general, and a precision without a format would be ignored.
struct Form {
    const char* name;
    std::optional<std::chars_format> format;
    std::optional<int> precision;
};

constexpr std::array kForms = {
    Form{"plain", std::nullopt, std::nullopt},
    Form{"fixed", std::chars_format::fixed, std::nullopt},
    Form{"scientific", std::chars_format::scientific, std::nullopt},
    Form{"general", std::chars_format::general, std::nullopt},
    Form{"fixed, 3 places", std::chars_format::fixed, 3},
    Form{"scientific, 10 digits", std::chars_format::scientific, 10},
    Form{"general, 4 digits", std::chars_format::general, 4},
};

// Runs one conversion in a buffer roomy enough for the fixed form of the largest double, which has
// 309 digits before the point. The text ends at the returned pointer, as to_chars writes no NUL.
template <class Convert>
std::string Text(Convert convert) {
    std::array<char, 1200> buffer{};
    const auto result = convert(buffer.data(), buffer.data() + buffer.size());
    if (result.ec != std::errc{}) {
        return "error";
    }
    return {buffer.data(), result.ptr};
}

template <class T>
std::string Native(T value, const Form& form) {
    return Text([&](char* first, char* last) {
        if (!form.format) {
            return std::to_chars(first, last, value);
        }
        if (!form.precision) {
            return std::to_chars(first, last, value, *form.format);
        }
        return std::to_chars(first, last, value, *form.format, *form.precision);
    });
}

// Takes the same branches as Native, so both sides use the matching overload for a form.
template <class T>
std::string Fallback(T value, const Form& form) {
    return Text([&](char* first, char* last) {
        if (!form.format) {
            return compat_charconv::to_chars(first, last, value);
        }
        if (!form.precision) {
            return compat_charconv::to_chars(first, last, value, *form.format);
        }
        return compat_charconv::to_chars(first, last, value, *form.format, *form.precision);
    });
}

template <class T>
void ExpectSameAsNative(uint32_t seed) {
    for (const Form& form : kForms) {
        int mismatches = 0;
        // The seed is the same for each form, so all forms are tried on the same values.
        for (const T value : RandomValues<T>(seed)) {
            const std::string fallback = Fallback(value, form);
            const std::string native = Native(value, form);
            // The count goes up just when the texts differ. The first five differences are
            // printed; later ones show up in the total checked after the loop.
            if (fallback != native && ++mismatches <= 5) {
                ADD_FAILURE() << form.name << ": " << fallback << " where the native library writes "
                              << native;
            }
            if (!form.precision) {
                // The shortest forms read back exactly.
                T reread{};
                // The plain form may come out fixed or scientific, so it is read back as general,
                // which accepts both.
                const auto read =
                    compat_charconv::from_chars(fallback.data(), fallback.data() + fallback.size(), reread,
                                                form.format.value_or(std::chars_format::general));
                EXPECT_EQ(read.ec, std::errc{}) << fallback;
                EXPECT_EQ(read.ptr, fallback.data() + fallback.size()) << fallback;
                // Compares bits because == would treat 0 and -0 as equal. Widening a float to
                // double is exact and keeps the sign of zero.
                EXPECT_EQ(std::bit_cast<uint64_t>(static_cast<double>(reread)),
                          std::bit_cast<uint64_t>(static_cast<double>(value)))
                    << form.name << ": " << fallback;
            }
        }
        EXPECT_EQ(mismatches, 0) << form.name;
    }
}

TEST(FloatCharconv, DoublesWriteAsTheNativeLibraryAndReadBackExactly) {
    ExpectSameAsNative<double>(7);
}

TEST(FloatCharconv, FloatsWriteAsTheNativeLibraryAndReadBackExactly) {
    ExpectSameAsNative<float>(11);
}

TEST(FloatCharconv, ReadingStopsAndFailsWhereTheNativeLibraryDoes) {
    const std::array<std::string_view, 24> texts = {
        "",        "-",        ".",     "abc",       "1e",     "1e+",    "1.5e-3x", "+1",
        " 1",      "0x1p3",    "1e400", "-1e400",    "1e-400", "4e-320", "inf",     "-INF",
        "infinit", "infinity", "nan",   "nan(12ab)", "nan(",   "12.",    ".5",      "007"};
    for (const std::string_view text : texts) {
        // The format changes where reading stops: "1.5e-3x" is read up to the x as general, but up
        // to the e as fixed.
        for (const auto format :
             {std::chars_format::general, std::chars_format::fixed, std::chars_format::scientific}) {
            // Both start from the same marker, so a reader that changes the value on failure shows
            // up when its counterpart leaves 42 in place.
            double fallback = 42;
            double native = 42;
            const auto mine =
                compat_charconv::from_chars(text.data(), text.data() + text.size(), fallback, format);
            const auto theirs = std::from_chars(text.data(), text.data() + text.size(), native, format);
            EXPECT_EQ(mine.ec, theirs.ec) << text;
            EXPECT_EQ(mine.ptr - text.data(), theirs.ptr - text.data()) << text;
            // A NaN is not equal to itself, so it needs its own check.
            if (std::isnan(native)) {
                EXPECT_TRUE(std::isnan(fallback)) << text;
            } else {
                EXPECT_EQ(fallback, native) << text;
            }
        }
    }
}

TEST(FloatCharconv, ARangeTooShortIsReportedAndLeftAlone) {
    // The first number needs nine characters and the second eight, so none of these sizes is
    // enough for either.
    for (const int room : {0, 3, 6}) {
        std::array<char, 8> buffer{};
        buffer.fill('#');
        const auto shortest = compat_charconv::to_chars(buffer.data(), buffer.data() + room, 0.1234567);
        EXPECT_EQ(shortest.ec, std::errc::value_too_large);
        // On failure the returned pointer is the end of the range, not the place where writing
        // stopped.
        EXPECT_EQ(shortest.ptr, buffer.data() + room);
        const auto fixed =
            compat_charconv::to_chars(buffer.data(), buffer.data() + room, 2.5, std::chars_format::fixed, 6);
        EXPECT_EQ(fixed.ec, std::errc::value_too_large);
        // Looks at the whole buffer: neither a partial number inside the range nor a write beyond
        // it may remain.
        EXPECT_EQ(std::string_view(buffer.data(), buffer.size()), "########");
    }
    // Exactly enough room: no terminating NUL is written past the end.
    std::array<char, 9> exact{};
    exact.fill('#');
    // "2.500000" fills the eight characters offered, and the ninth must keep its '#'.
    const auto fits =
        compat_charconv::to_chars(exact.data(), exact.data() + 8, 2.5, std::chars_format::fixed, 6);
    EXPECT_EQ(fits.ec, std::errc{});
    EXPECT_EQ(std::string_view(exact.data(), exact.size()), "2.500000#");
}

}  // namespace
