// Seeded random: ranges, degenerate ranges, determinism and the values pinned for every platform.
#include "engine/core/seeded_random.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <set>
#include <vector>

namespace engine {
namespace {

// Drives SeededRandom with fixed seeds, so each run sees the same draws and a failure can be
// repeated. The tests go from the shape of the output (half-open for ints, closed for floats) to
// ranges that hold no value, and then to exact numbers. The last test depends on draw order: its
// pinned values hold only while each call takes the same amount from the generator.
TEST(SeededRandom, IntsStayInHalfOpenRangeAndReachBothEnds) {
    struct Range {
        int min;
        int max;
    };
    for (const Range r : {Range{0, 2}, Range{-3, 4}, Range{10, 11}, Range{INT_MIN, INT_MAX}}) {
        SeededRandom random(7);
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i) {
            const int value = random.RangeInt(r.min, r.max);
            ASSERT_GE(value, r.min);
            ASSERT_LT(value, r.max);
            seen.insert(value);
        }
        // Widened before subtracting, because INT_MAX - INT_MIN overflows int. Only narrow ranges
        // are checked for full coverage: -3..4 has 7 values, which 2000 draws should all hit.
        if (static_cast<long long>(r.max) - r.min <= 8) {
            EXPECT_EQ(seen.size(), static_cast<size_t>(r.max - r.min)) << r.min << ".." << r.max;
        }
    }
}

TEST(SeededRandom, FloatsStayInClosedRange) {
    SeededRandom random(11);
    for (int i = 0; i < 5000; ++i) {
        const float value = random.RangeFloat(-1.5F, 2.5F);
        ASSERT_GE(value, -1.5F);
        ASSERT_LE(value, 2.5F);
    }
}

TEST(SeededRandom, EmptyOrInvalidRangesGiveMin) {
    SeededRandom random;
    EXPECT_EQ(random.RangeInt(5, 5), 5);
    EXPECT_EQ(random.RangeInt(5, -2), 5);
    EXPECT_EQ(random.RangeFloat(3.0F, 3.0F), 3.0F);
    EXPECT_EQ(random.RangeFloat(3.0F, 1.0F), 3.0F);
    EXPECT_EQ(random.RangeFloat(3.0F, std::nanf("")), 3.0F);
}

TEST(SeededRandom, SameSeedSameSequenceOnEveryPlatform) {
    SeededRandom a(42);
    SeededRandom b(42);
    SeededRandom other(43);
    std::vector<int> ints;
    bool differs = false;
    for (int i = 0; i < 8; ++i) {
        const int value = a.RangeInt(0, 1000);
        EXPECT_EQ(value, b.RangeInt(0, 1000));
        differs = differs || value != other.RangeInt(0, 1000);
        ints.push_back(value);
    }
    EXPECT_TRUE(differs);
    // Pinned: the mapping is our own, not a library distribution, so these hold everywhere.
    EXPECT_EQ(ints, (std::vector<int>{374, 796, 950, 183, 731, 779, 598, 596}));
    // This is the ninth draw from a, after the eight ints above, so adding or removing a draw in
    // the loop changes the expected float.
    EXPECT_FLOAT_EQ(a.RangeFloat(0.0F, 1.0F), 0.156018645F);

    a.Reseed(42);
    EXPECT_EQ(a.RangeInt(0, 1000), ints[0]);
}

}  // namespace
}  // namespace engine
