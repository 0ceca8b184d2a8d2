// Seeded random numbers for the game: Mersenne Twister, mapped to ranges the same way on every platform.
#pragma once

#include <cstdint>
#include <random>

#include "platform/random.h"

namespace engine {

class SeededRandom final : public platform::Random {
  public:
    static constexpr uint32_t kDefaultSeed = 5489;  // std::mt19937's own default

    explicit SeededRandom(uint32_t seed = kDefaultSeed) : engine_(seed) {}

    // An integer in [min, max), without modulo bias; min when max <= min.
    int RangeInt(int min, int max) override;
    // A float in [min, max], both ends reachable; min when max <= min.
    float RangeFloat(float min, float max) override;
    void Reseed(uint32_t seed) { engine_.seed(seed); }

  private:
    std::mt19937 engine_;
};

}  // namespace engine
