// Range mapping of the seeded random source; standard distributions differ between libraries, this does not.
#include "engine/core/seeded_random.h"

#include <algorithm>

namespace engine {

int SeededRandom::RangeInt(int min, int max) {
    if (max <= min) {
        return min;
    }
    const auto span = static_cast<uint32_t>(static_cast<int64_t>(max) - static_cast<int64_t>(min));
    // Multiply-and-shift with rejection of the short last interval (Lemire's method).
    uint64_t product = static_cast<uint64_t>(engine_()) * span;
    auto low = static_cast<uint32_t>(product);
    if (low < span) {
        const uint32_t threshold = (0U - span) % span;
        while (low < threshold) {
            product = static_cast<uint64_t>(engine_()) * span;
            low = static_cast<uint32_t>(product);
        }
    }
    return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(product >> 32));
}

float SeededRandom::RangeFloat(float min, float max) {
    if (!(max > min)) {
        return min;
    }
    const double unit = static_cast<double>(engine_()) / static_cast<double>(std::mt19937::max());
    const double value =
        static_cast<double>(min) + (static_cast<double>(max) - static_cast<double>(min)) * unit;
    return std::clamp(static_cast<float>(value), min, max);
}

}  // namespace engine
