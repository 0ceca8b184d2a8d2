// The frame drawn when there is no renderer: the drawable cleared to one colour; and reading a frame back.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace engine {

struct CapturedFrame {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // 4 bytes a pixel, top row first
};

// Uses the few GL entry points both GL 3.3 core and GLES 3.0 have, looked up through SDL from the context
// current when it is made.
class GlClearFrame {
  public:
    GlClearFrame();
    // False when the entry points could not be found (no context current).
    bool Ready() const { return clear_ != nullptr; }
    void Draw(glm::ivec2 drawable_size, glm::vec4 color) const;
    // The back buffer as drawn so far (before the swap).
    CapturedFrame ReadPixels(glm::ivec2 drawable_size) const;

  private:
    using ViewportFn = void (*)(int x, int y, int width, int height);
    using ClearColorFn = void (*)(float red, float green, float blue, float alpha);
    using ClearFn = void (*)(unsigned int mask);
    using ReadPixelsFn = void (*)(int x, int y, int width, int height, unsigned int format, unsigned int type,
                                  void* pixels);
    using PixelStoreFn = void (*)(unsigned int name, int value);

    ViewportFn viewport_ = nullptr;
    ClearColorFn clear_color_ = nullptr;
    ClearFn clear_ = nullptr;
    ReadPixelsFn read_pixels_ = nullptr;
    PixelStoreFn pixel_store_ = nullptr;
};

}  // namespace engine
