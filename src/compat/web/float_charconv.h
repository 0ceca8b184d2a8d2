// Floating-point to_chars/from_chars on top of printf/strtod, for a standard library that lacks them.
#pragma once

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <system_error>

// The web build puts these into std; the native test compiles them under its own name to compare with the
// native library.
#ifndef STARHOLD_FLOAT_CHARCONV_NAMESPACE
#define STARHOLD_FLOAT_CHARCONV_NAMESPACE std
#endif

namespace STARHOLD_FLOAT_CHARCONV_NAMESPACE {
namespace float_charconv_detail {

template <class T>
T Parse(const char* text) {
    if constexpr (sizeof(T) == sizeof(float)) {
        return std::strtof(text, nullptr);
    } else {
        return std::strtod(text, nullptr);
    }
}

// The 17 significant digits of a double need at most 24 characters in scientific form; fixed form of
// a large double (up to 309 digits) or a tiny one (up to 1074 fractional digits) needs more.
constexpr int kBuffer = 1100;

inline std::to_chars_result Copy(char* first, char* last, const char* text, int length) {
    if (length < 0 || last - first < length) {
        return {last, std::errc::value_too_large};
    }
    std::memcpy(first, text, static_cast<size_t>(length));
    return {first + length, std::errc{}};
}

template <class T>
int PrintScientific(char* out, T value, int precision) {
    return std::snprintf(out, kBuffer, "%.*e", precision, static_cast<double>(value));
}

// The fewest significant digits that read back as the same value: printf rounds correctly, so the
// first precision that round-trips gives the shortest and closest digits.
template <class T>
int ShortestPrecision(T value) {
    char text[kBuffer];
    const int most = sizeof(T) == sizeof(float) ? 9 : 17;
    for (int digits = 1; digits < most; ++digits) {
        PrintScientific(text, value, digits - 1);
        if (Parse<T>(text) == value) {
            return digits;
        }
    }
    return most;
}

// The decimal exponent of printf's scientific form with the given significant digits.
template <class T>
int DecimalExponent(T value, int digits) {
    char text[kBuffer];
    PrintScientific(text, value, digits - 1);
    return std::atoi(std::strchr(text, 'e') + 1);
}

template <class T>
int PrintShortestFixed(char* out, T value, int digits) {
    const int exponent = DecimalExponent(value, digits);
    const int fraction = digits - 1 - exponent;
    // A large integer has more digits than round-tripping needs: the exact value is the closest of that
    // length.
    return std::snprintf(out, kBuffer, "%.*f", fraction > 0 ? fraction : 0, static_cast<double>(value));
}

inline bool NonFinite(char* first, char* last, double value, std::to_chars_result& result) {
    if (std::isfinite(value)) {
        return false;
    }
    const char* text =
        std::isnan(value) ? (std::signbit(value) ? "-nan" : "nan") : (value < 0 ? "-inf" : "inf");
    result = Copy(first, last, text, static_cast<int>(std::strlen(text)));
    return true;
}

template <class T>
std::to_chars_result Shortest(char* first, char* last, T value, std::chars_format format) {
    std::to_chars_result result;
    if (NonFinite(first, last, static_cast<double>(value), result)) {
        return result;
    }
    char text[kBuffer];
    if (value == 0) {
        // Zero in any shortest form is its sign and one digit; scientific adds the exponent.
        const char* zero = format == std::chars_format::scientific
                               ? (std::signbit(value) ? "-0e+00" : "0e+00")
                               : (std::signbit(value) ? "-0" : "0");
        return Copy(first, last, zero, static_cast<int>(std::strlen(zero)));
    }
    const int digits = ShortestPrecision(value);
    if (format == std::chars_format::scientific) {
        return Copy(first, last, text, PrintScientific(text, value, digits - 1));
    }
    if (format == std::chars_format::fixed) {
        return Copy(first, last, text, PrintShortestFixed(text, value, digits));
    }
    if (format == std::chars_format::general) {
        // %g's choice between the forms at its default precision of 6, with the shortest digits in either.
        const int exponent = DecimalExponent(value, digits);
        if (exponent < -4 || exponent >= 6) {
            return Copy(first, last, text, PrintScientific(text, value, digits - 1));
        }
        return Copy(first, last, text, PrintShortestFixed(text, value, digits));
    }
    // Without a format: whichever of fixed and scientific is shorter, fixed on a tie.
    char scientific[kBuffer];
    const int scientific_length = PrintScientific(scientific, value, digits - 1);
    const int exponent = DecimalExponent(value, digits);
    // Only print the fixed form when it can win: its length is at least the integer digits.
    if (exponent + 1 > scientific_length) {
        return Copy(first, last, scientific, scientific_length);
    }
    const int fixed_length = PrintShortestFixed(text, value, digits);
    if (fixed_length <= scientific_length) {
        return Copy(first, last, text, fixed_length);
    }
    return Copy(first, last, scientific, scientific_length);
}

// Literal formats keep printf's argument checks.
inline int PrintWithPrecision(char* out, size_t size, std::chars_format format, int precision, double value) {
    switch (format) {
        case std::chars_format::fixed:
            return std::snprintf(out, size, "%.*f", precision, value);
        case std::chars_format::scientific:
            return std::snprintf(out, size, "%.*e", precision, value);
        case std::chars_format::hex:
            return std::snprintf(out, size, "%.*a", precision, value);
        default:
            return std::snprintf(out, size, "%.*g", precision, value);
    }
}

template <class T>
std::to_chars_result WithPrecision(char* first, char* last, T value, std::chars_format format,
                                   int precision) {
    std::to_chars_result result;
    if (NonFinite(first, last, static_cast<double>(value), result)) {
        return result;
    }
    if (precision < 0) {
        precision = 6;
    }
    const auto number = static_cast<double>(value);
    const int length = PrintWithPrecision(nullptr, 0, format, precision, number);
    if (length < 0 || last - first < length) {
        return {last, std::errc::value_too_large};
    }
    // snprintf writes a terminating NUL that the caller's range need not have room for.
    const auto size = static_cast<size_t>(length) + 1;
    if (last - first > length) {
        PrintWithPrecision(first, size, format, precision, number);
        return {first + length, std::errc{}};
    }
    char* text = static_cast<char*>(std::malloc(size));
    PrintWithPrecision(text, size, format, precision, number);
    result = Copy(first, last, text, length);
    std::free(text);
    return result;
}

inline bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

inline bool MatchesWord(const char* at, const char* last, const char* word) {
    for (; *word != '\0'; ++at, ++word) {
        if (at == last || (*at | 0x20) != *word) {
            return false;
        }
    }
    return true;
}

// Decimal only (the forms our code reads): [-]digits[.digits][e[+-]digits], inf, infinity, nan.
template <class T>
std::from_chars_result Read(const char* first, const char* last, T& value, std::chars_format format) {
    const char* at = first;
    const bool negative = at != last && *at == '-';
    if (negative) {
        ++at;
    }
    if (MatchesWord(at, last, "inf")) {
        at += MatchesWord(at, last, "infinity") ? 8 : 3;
        value = negative ? -HUGE_VAL : HUGE_VAL;
        return {at, std::errc{}};
    }
    if (MatchesWord(at, last, "nan")) {
        at += 3;
        if (at != last && *at == '(') {
            const char* close = at + 1;
            while (close != last &&
                   (IsDigit(*close) || std::isalpha(static_cast<unsigned char>(*close)) || *close == '_')) {
                ++close;
            }
            if (close != last && *close == ')') {
                at = close + 1;
            }
        }
        value = negative ? -std::numeric_limits<T>::quiet_NaN() : std::numeric_limits<T>::quiet_NaN();
        return {at, std::errc{}};
    }
    bool any_digit = false;
    bool nonzero_digit = false;
    for (; at != last && IsDigit(*at); ++at) {
        any_digit = true;
        nonzero_digit = nonzero_digit || *at != '0';
    }
    if (at != last && *at == '.') {
        ++at;
        for (; at != last && IsDigit(*at); ++at) {
            any_digit = true;
            nonzero_digit = nonzero_digit || *at != '0';
        }
    }
    if (!any_digit) {
        return {first, std::errc::invalid_argument};
    }
    const bool fixed_only = format == std::chars_format::fixed;
    const bool needs_exponent = format == std::chars_format::scientific;
    bool has_exponent = false;
    if (!fixed_only && at != last && (*at == 'e' || *at == 'E')) {
        const char* exponent = at + 1;
        if (exponent != last && (*exponent == '+' || *exponent == '-')) {
            ++exponent;
        }
        if (exponent != last && IsDigit(*exponent)) {
            while (exponent != last && IsDigit(*exponent)) {
                ++exponent;
            }
            at = exponent;
            has_exponent = true;
        }
    }
    if (needs_exponent && !has_exponent) {
        return {first, std::errc::invalid_argument};
    }
    const size_t length = static_cast<size_t>(at - first);
    char small[128];
    char* text = length < sizeof(small) ? small : static_cast<char*>(std::malloc(length + 1));
    std::memcpy(text, first, length);
    text[length] = '\0';
    const T parsed = Parse<T>(text);
    if (text != small) {
        std::free(text);
    }
    // strtod flags exact subnormals as ERANGE too; out of range is only overflow or a nonzero value read as
    // zero.
    if (std::isinf(parsed) || (parsed == 0 && nonzero_digit)) {
        return {at, std::errc::result_out_of_range};
    }
    value = parsed;
    return {at, std::errc{}};
}

}  // namespace float_charconv_detail

inline std::to_chars_result to_chars(char* first, char* last, float value) {
    return float_charconv_detail::Shortest(first, last, value, std::chars_format{});
}
inline std::to_chars_result to_chars(char* first, char* last, double value) {
    return float_charconv_detail::Shortest(first, last, value, std::chars_format{});
}
inline std::to_chars_result to_chars(char* first, char* last, float value, std::chars_format format) {
    return float_charconv_detail::Shortest(first, last, value, format);
}
inline std::to_chars_result to_chars(char* first, char* last, double value, std::chars_format format) {
    return float_charconv_detail::Shortest(first, last, value, format);
}
inline std::to_chars_result to_chars(char* first, char* last, float value, std::chars_format format,
                                     int precision) {
    return float_charconv_detail::WithPrecision(first, last, value, format, precision);
}
inline std::to_chars_result to_chars(char* first, char* last, double value, std::chars_format format,
                                     int precision) {
    return float_charconv_detail::WithPrecision(first, last, value, format, precision);
}
inline std::from_chars_result from_chars(const char* first, const char* last, float& value,
                                         std::chars_format format = std::chars_format::general) {
    return float_charconv_detail::Read(first, last, value, format);
}
inline std::from_chars_result from_chars(const char* first, const char* last, double& value,
                                         std::chars_format format = std::chars_format::general) {
    return float_charconv_detail::Read(first, last, value, format);
}

}  // namespace STARHOLD_FLOAT_CHARCONV_NAMESPACE
