// Seeded gradient noise in three dimensions, for planet surfaces, masks and nebulas.
#pragma once

#include <array>
#include <cstdint>

#include <glm/vec3.hpp>

namespace engine {

// The same seed always gives the same field. Sample values lie roughly in -1..1.
class GradientNoise {
  public:
    explicit GradientNoise(uint32_t seed);

    float Sample(glm::vec3 p) const;
    // Octaves of Sample, each at twice the frequency and half the amplitude; about -1..1.
    float Fbm(glm::vec3 p, int octaves) const;
    // Sharp crests where the noise crosses zero (mountain ridges, cracks); 0..1.
    float Ridged(glm::vec3 p, int octaves) const;

  private:
    std::array<uint8_t, 512> perm_{};
};

// A small deterministic random stream (xorshift) for placing stars, craters and particles.
class SmallRandom {
  public:
    explicit SmallRandom(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ULL + 0x632BE59BD9B4E019ULL) {
        if (state_ == 0) {
            state_ = 1;
        }
    }
    uint64_t Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        return state_;
    }
    // 0..1
    float Unit() { return static_cast<float>(Next() >> 40) / static_cast<float>(1ULL << 24); }
    float Range(float low, float high) { return low + (high - low) * Unit(); }

  private:
    uint64_t state_;
};

// A stable 32-bit hash of a text (seeds derived from texture names).
uint32_t HashText(const char* text, size_t length);

}  // namespace engine
