// A picture in memory: RGBA bytes, top row first, with the few drawing helpers the generated art needs.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include <glm/vec4.hpp>

namespace engine {

struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // width * height * 4 bytes

    RgbaImage() = default;
    RgbaImage(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h * 4, 0) {}

    bool Empty() const { return width <= 0 || height <= 0; }
    uint8_t* At(int x, int y) { return &pixels[(static_cast<size_t>(y) * width + x) * 4]; }
    const uint8_t* At(int x, int y) const { return &pixels[(static_cast<size_t>(y) * width + x) * 4]; }

    // Channels 0..1.
    void Set(int x, int y, glm::vec4 color) {
        uint8_t* p = At(x, y);
        for (int c = 0; c < 4; ++c) {
            p[c] = ToByte(color[c]);
        }
    }
    glm::vec4 Get(int x, int y) const {
        const uint8_t* p = At(x, y);
        return {p[0] / 255.0F, p[1] / 255.0F, p[2] / 255.0F, p[3] / 255.0F};
    }
    // Draws `color` over the pixel with its alpha (straight alpha on both sides).
    void Blend(int x, int y, glm::vec4 color) {
        if (x < 0 || y < 0 || x >= width || y >= height || color.a <= 0.0F) {
            return;
        }
        const glm::vec4 below = Get(x, y);
        const float out_a = color.a + below.a * (1.0F - color.a);
        glm::vec4 out{0.0F};
        if (out_a > 0.0F) {
            for (int c = 0; c < 3; ++c) {
                out[c] = (color[c] * color.a + below[c] * below.a * (1.0F - color.a)) / out_a;
            }
        }
        out.a = out_a;
        Set(x, y, out);
    }

    static uint8_t ToByte(float v) {
        return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0F, 1.0F) * 255.0F));
    }
};

}  // namespace engine
