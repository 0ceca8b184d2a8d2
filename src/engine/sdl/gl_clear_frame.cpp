// Clearing the drawable and reading it back through GL entry points looked up at run time.
#include "engine/sdl/gl_clear_frame.h"

#include <SDL.h>
#include <cstring>

namespace engine {

namespace {

// GL enum values (the same in GL and GLES).
constexpr unsigned int kColorBufferBit = 0x4000;
constexpr unsigned int kDepthBufferBit = 0x0100;
constexpr unsigned int kRgba = 0x1908;
constexpr unsigned int kUnsignedByte = 0x1401;
constexpr unsigned int kPackAlignment = 0x0D05;

// The caller names the function pointer type and SDL's untyped address is cast to it, so that type
// must match the GL entry point exactly. A name SDL cannot resolve yields null.
template <class Fn>
Fn Lookup(const char* name) {
    return reinterpret_cast<Fn>(SDL_GL_GetProcAddress(name));
}

}  // namespace

GlClearFrame::GlClearFrame()
    : viewport_(Lookup<ViewportFn>("glViewport")),
      clear_color_(Lookup<ClearColorFn>("glClearColor")),
      clear_(Lookup<ClearFn>("glClear")),
      read_pixels_(Lookup<ReadPixelsFn>("glReadPixels")),
      pixel_store_(Lookup<PixelStoreFn>("glPixelStorei")) {
    // clear_ doubles as the ready flag: if one of the other four is missing it is dropped too, so
    // Ready() needs a single test and neither method calls a null pointer.
    if (viewport_ == nullptr || clear_color_ == nullptr || read_pixels_ == nullptr ||
        pixel_store_ == nullptr) {
        clear_ = nullptr;
    }
}

void GlClearFrame::Draw(glm::ivec2 drawable_size, glm::vec4 color) const {
    if (!Ready()) {
        return;
    }
    viewport_(0, 0, drawable_size.x, drawable_size.y);
    clear_color_(color.r, color.g, color.b, color.a);
    clear_(kColorBufferBit | kDepthBufferBit);
}

CapturedFrame GlClearFrame::ReadPixels(glm::ivec2 drawable_size) const {
    CapturedFrame image;
    // A 0 by 0 image without bytes tells the caller nothing was read. The test also keeps negative
    // sizes out of the size_t casts below.
    if (!Ready() || drawable_size.x <= 0 || drawable_size.y <= 0) {
        return image;
    }
    image.width = drawable_size.x;
    image.height = drawable_size.y;
    const size_t row_bytes = static_cast<size_t>(image.width) * 4;
    image.rgba.resize(row_bytes * static_cast<size_t>(image.height));
    // Rows are packed without padding, to match row_bytes; the setting stays in the context
    // afterwards.
    pixel_store_(kPackAlignment, 1);
    read_pixels_(0, 0, image.width, image.height, kRgba, kUnsignedByte, image.rgba.data());
    // GL reads bottom row first.
    std::vector<uint8_t> row(row_bytes);
    // Rows are swapped from the outside in: with height 5, row 0 with 4, then 1 with 3, and row 2
    // stays. Height 1 swaps nothing.
    for (size_t top = 0, bottom = static_cast<size_t>(image.height) - 1; top < bottom; ++top, --bottom) {
        uint8_t* a = image.rgba.data() + top * row_bytes;
        uint8_t* b = image.rgba.data() + bottom * row_bytes;
        std::memcpy(row.data(), a, row_bytes);
        std::memcpy(a, b, row_bytes);
        std::memcpy(b, row.data(), row_bytes);
    }
    return image;
}

}  // namespace engine
