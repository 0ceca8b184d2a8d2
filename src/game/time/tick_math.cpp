// Rounding a floating-point tick count into the 64-bit range.
#include "game/time/tick_math.h"

#include <cmath>

#include "game/core/safeguards.h"

namespace starhold::tick_math {

int64_t SaturatingRound(double value) {
    // 2^63 is exactly representable; anything at or beyond it either way does not fit (-2^63 itself does).
    constexpr double kLimit = 9223372036854775808.0;
    if (std::isnan(value)) {
        return 0;
    }
    if (value >= kLimit) {
        return kMax;
    }
    if (value <= -kLimit) {
        return kMin;
    }
    return static_cast<int64_t>(std::llround(value));
}

}  // namespace starhold::tick_math
