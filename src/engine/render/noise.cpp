// Gradient noise: a seeded permutation of lattice gradients, blended with a quintic fade.
#include "engine/render/noise.h"

#include <cmath>
#include <numeric>

namespace engine {

namespace {

// Turns a seed into a repeatable field of smooth noise and sums octaves of it. The constructor
// shuffles a table of lattice hashes; Sample looks up the eight corners of the cell around a
// point, and Grad and Lerp turn them into one value. Fbm and Ridged call Sample at rising
// frequencies. The table does not change after construction, so sampling has no call order to
// keep.
float Fade(float t) {
    return t * t * t * (t * (t * 6.0F - 15.0F) + 10.0F);
}

float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

// One of twelve edge directions of a cube, picked by the hash.
float Grad(uint8_t hash, float x, float y, float z) {
    // Values 0 to 3 combine x and y, 4 to 7 x and z, 8 to 11 y and z; the two low bits choose the
    // signs.
    const int h = hash % 12;
    const float u = h < 8 ? x : y;
    const float v = h < 4 ? y : z;
    return ((h & 1) != 0 ? -u : u) + ((h & 2) != 0 ? -v : v);
}

}  // namespace

GradientNoise::GradientNoise(uint32_t seed) {
    std::array<uint8_t, 256> base{};
    std::iota(base.begin(), base.end(), 0);
    SmallRandom random(seed);
    // A Fisher-Yates shuffle: swapping within the table keeps each value from 0 to 255 present
    // exactly once.
    for (int i = 255; i > 0; --i) {
        const int j = static_cast<int>(random.Next() % static_cast<uint64_t>(i + 1));
        std::swap(base[i], base[j]);
    }
    // The second copy lets Sample add offsets without wrapping: its largest index is 255 + 255 + 1
    // = 511.
    for (int i = 0; i < 512; ++i) {
        perm_[i] = base[i & 255];
    }
}

float GradientNoise::Sample(glm::vec3 p) const {
    const float fx = std::floor(p.x);
    const float fy = std::floor(p.y);
    const float fz = std::floor(p.z);
    // The mask repeats the field every 256 units and also works below zero: -0.25 floors to -1,
    // which becomes cell 255 with fraction 0.75.
    const int xi = static_cast<int>(fx) & 255;
    const int yi = static_cast<int>(fy) & 255;
    const int zi = static_cast<int>(fz) & 255;
    const float x = p.x - fx;
    const float y = p.y - fy;
    const float z = p.z - fz;
    const float u = Fade(x);
    const float v = Fade(y);
    const float w = Fade(z);
    const int a = perm_[xi] + yi;
    const int aa = perm_[a] + zi;
    const int ab = perm_[a + 1] + zi;
    const int b = perm_[xi + 1] + yi;
    const int ba = perm_[b] + zi;
    const int bb = perm_[b + 1] + zi;
    // Each corner's gradient is applied to the offset from that corner, hence the x - 1 terms; the
    // blend then runs along x, y and z in turn.
    const float x1 = Lerp(Grad(perm_[aa], x, y, z), Grad(perm_[ba], x - 1, y, z), u);
    const float x2 = Lerp(Grad(perm_[ab], x, y - 1, z), Grad(perm_[bb], x - 1, y - 1, z), u);
    const float x3 = Lerp(Grad(perm_[aa + 1], x, y, z - 1), Grad(perm_[ba + 1], x - 1, y, z - 1), u);
    const float x4 = Lerp(Grad(perm_[ab + 1], x, y - 1, z - 1), Grad(perm_[bb + 1], x - 1, y - 1, z - 1), u);
    return Lerp(Lerp(x1, x2, v), Lerp(x3, x4, v), w);
}

float GradientNoise::Fbm(glm::vec3 p, int octaves) const {
    float sum = 0.0F;
    float amplitude = 0.5F;
    float norm = 0.0F;
    for (int i = 0; i < octaves; ++i) {
        sum += Sample(p) * amplitude;
        norm += amplitude;
        amplitude *= 0.5F;
        p = p * 2.03F + glm::vec3(17.1F, 3.7F, 9.2F);  // shifted so octaves do not line up at the origin
    }
    // Dividing by the summed amplitudes keeps the range independent of the octave count; zero
    // octaves give 0.
    return norm > 0.0F ? sum / norm * 1.4F : 0.0F;
}

float GradientNoise::Ridged(glm::vec3 p, int octaves) const {
    float sum = 0.0F;
    float amplitude = 0.5F;
    float norm = 0.0F;
    for (int i = 0; i < octaves; ++i) {
        // Zero noise gives the crest value 1, while 0.5 or -0.5 gives only 0.25 after squaring.
        const float r = 1.0F - std::abs(Sample(p));
        sum += r * r * amplitude;
        norm += amplitude;
        amplitude *= 0.5F;
        p = p * 2.03F + glm::vec3(5.3F, 11.9F, 1.3F);
    }
    return norm > 0.0F ? sum / norm : 0.0F;
}

uint32_t HashText(const char* text, size_t length) {
    uint32_t hash = 2166136261U;  // FNV-1a
    for (size_t i = 0; i < length; ++i) {
        // Without the cast, a signed char above 127 would sign-extend and change the hash between
        // platforms.
        hash ^= static_cast<uint8_t>(text[i]);
        hash *= 16777619U;
    }
    return hash;
}

}  // namespace engine
