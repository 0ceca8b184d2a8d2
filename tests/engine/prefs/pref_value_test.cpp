// Text forms of preference values: floats must read back to the same bits.
#include <cmath>
#include <cstdlib>
#include <limits>

#include <gtest/gtest.h>

#include "engine/prefs/pref_value.h"

namespace {

// Turns floats and ints at the edges of their ranges into text with DescribePrefValue, then checks
// the floats by parsing them back and the ints by their exact digits.
TEST(PrefValueText, FloatsRoundTripExactly) {
    const float cases[] = {0.0F,       -0.0F,  0.1F,          1.0F / 3.0F,
                           123456.79F, 1e-38F, 3.4028235e38F, std::numeric_limits<float>::denorm_min(),
                           -2.5F};
    for (float value : cases) {
        const std::string text = engine::DescribePrefValue(value);
        EXPECT_EQ(std::strtof(text.c_str(), nullptr), value) << text;
        // The equality above cannot tell -0.0F from 0.0F, so the sign bit is compared separately.
        EXPECT_EQ(std::signbit(std::strtof(text.c_str(), nullptr)), std::signbit(value)) << text;
    }
}

TEST(PrefValueText, IntExtremes) {
    EXPECT_EQ(engine::DescribePrefValue(std::numeric_limits<int>::min()), "-2147483648");
    EXPECT_EQ(engine::DescribePrefValue(std::numeric_limits<int>::max()), "2147483647");
}

}  // namespace
