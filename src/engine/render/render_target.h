// The frame kept from one draw to the next: colour and depth-stencil buffers the size of the drawable.
// A frame draws only what changed into it and then copies the whole of it to the window.
#pragma once

#include <glm/vec2.hpp>

#include "engine/render/gl_api.h"

namespace engine {

class RenderTarget {
  public:
    RenderTarget() = default;
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    // Makes the buffers for `size` (again when it changed, which drops what they held); false when the
    // driver cannot make them.
    bool Ensure(glm::ivec2 size);
    // Draws go to the kept frame from now on.
    void Bind() const;
    // Copies the kept frame to `window_framebuffer` and binds that.
    void CopyTo(GLuint window_framebuffer) const;
    // Whether the kept frame holds the frame on screen (false after anything was drawn elsewhere).
    bool Holds() const { return holds_; }
    void SetHolds(bool holds) { holds_ = holds; }

  private:
    void Release();

    GLuint framebuffer_ = 0;
    GLuint color_ = 0;
    GLuint depth_ = 0;
    glm::ivec2 size_{0};
    bool holds_ = false;
};

}  // namespace engine
