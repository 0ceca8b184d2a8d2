// Saturating and checked arithmetic on signed 64-bit tick counts, the ground of every DateTime and TimeSpan
// operator: a stored time stamp, however extreme, can hold a result at an end of the range but never wrap it.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>

namespace starhold::tick_math {

inline constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
inline constexpr int64_t kMin = std::numeric_limits<int64_t>::min();

// None when the exact result does not fit.
constexpr std::optional<int64_t> CheckedAdd(int64_t a, int64_t b) {
    int64_t result = 0;
    if (__builtin_add_overflow(a, b, &result)) {
        return std::nullopt;
    }
    return result;
}

constexpr std::optional<int64_t> CheckedSub(int64_t a, int64_t b) {
    int64_t result = 0;
    if (__builtin_sub_overflow(a, b, &result)) {
        return std::nullopt;
    }
    return result;
}

constexpr std::optional<int64_t> CheckedMul(int64_t a, int64_t b) {
    int64_t result = 0;
    if (__builtin_mul_overflow(a, b, &result)) {
        return std::nullopt;
    }
    return result;
}

// The exact result, or the end of the range it lies beyond.
constexpr int64_t SaturatingAdd(int64_t a, int64_t b) {
    return CheckedAdd(a, b).value_or(b > 0 ? kMax : kMin);
}

constexpr int64_t SaturatingSub(int64_t a, int64_t b) {
    return CheckedSub(a, b).value_or(b < 0 ? kMax : kMin);
}

constexpr int64_t SaturatingMul(int64_t a, int64_t b) {
    return CheckedMul(a, b).value_or((a < 0) != (b < 0) ? kMin : kMax);
}

// Nearest integer (halves away from zero); NaN gives 0 and values beyond the range hold at its ends.
int64_t SaturatingRound(double value);

}  // namespace starhold::tick_math
