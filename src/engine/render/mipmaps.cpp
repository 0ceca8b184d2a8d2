// Premultiplication and box-filtered mipmap levels.
#include "engine/render/mipmaps.h"

#include <algorithm>

namespace engine {

// Scales colour by alpha and shrinks pictures by half, in integer arithmetic on 8-bit RGBA. Both
// functions leave their input alone and return a new picture. Premultiply first and then halve
// repeatedly: in premultiplied pixels a fully transparent texel has no colour left to bleed into
// its neighbours when they are averaged.
RgbaImage Premultiplied(const RgbaImage& straight) {
    RgbaImage out(straight.width, straight.height);
    const std::vector<uint8_t>& in = straight.pixels;
    for (size_t i = 0; i + 3 < in.size(); i += 4) {
        const unsigned a = in[i + 3];
        for (size_t c = 0; c < 3; ++c) {
            out.pixels[i + c] = static_cast<uint8_t>((in[i + c] * a + 127U) / 255U);
        }
        out.pixels[i + 3] = static_cast<uint8_t>(a);
    }
    return out;
}

RgbaImage HalfSize(const RgbaImage& level) {
    const int w = std::max(1, level.width / 2);
    const int h = std::max(1, level.height / 2);
    RgbaImage out(w, h);
    const int sx = level.width > 1 ? 1 : 0;  // a 1-texel side has no neighbour to mix with
    // With a step of 0 both samples are the same texel, so a 4 x 1 level averages pairs instead of
    // reading past its only row.
    const int sy = level.height > 1 ? 1 : 0;
    for (int y = 0; y < h; ++y) {
        const uint8_t* row0 = level.At(0, y * 2);
        const uint8_t* row1 = level.At(0, y * 2 + sy);
        uint8_t* dst = out.At(0, y);
        for (int x = 0; x < w; ++x) {
            const size_t a = static_cast<size_t>(x) * 8;
            const size_t b = a + static_cast<size_t>(sx) * 4;
            for (size_t c = 0; c < 4; ++c) {
                const unsigned sum = row0[a + c] + row0[b + c] + row1[a + c] + row1[b + c];
                // Adding 2 rounds to nearest, halves up: 10, 10, 11 and 11 sum to 42 and give 11.
                dst[static_cast<size_t>(x) * 4 + c] = static_cast<uint8_t>((sum + 2U) / 4U);
            }
        }
    }
    return out;
}

}  // namespace engine
