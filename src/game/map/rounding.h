// Rounding of map values: to the nearest integer with halves to even.
#pragma once

#include <cmath>
#include <cstdint>

namespace starhold {

// 2.5 -> 2, 3.5 -> 4, -2.5 -> -2 (the default floating-point rounding mode).
inline int64_t RoundHalfEven(double value) {
    return static_cast<int64_t>(std::nearbyint(value));
}

}  // namespace starhold
