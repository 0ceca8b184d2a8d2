// The kept frame's framebuffer, and its copy to the window.
#include "engine/render/render_target.h"

namespace engine {

RenderTarget::~RenderTarget() {
    Release();
}

void RenderTarget::Release() {
    GlApi& gl = Gl();
    if (framebuffer_ != 0) {
        gl.DeleteFramebuffers(1, &framebuffer_);
        gl.DeleteRenderbuffers(1, &color_);
        gl.DeleteRenderbuffers(1, &depth_);
        framebuffer_ = color_ = depth_ = 0;
    }
    size_ = glm::ivec2(0);
    holds_ = false;
}

bool RenderTarget::Ensure(glm::ivec2 size) {
    if (framebuffer_ != 0 && size == size_) {
        return true;
    }
    Release();
    if (size.x <= 0 || size.y <= 0) {
        return false;
    }
    GlApi& gl = Gl();
    GLint previous = 0;
    gl.GetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    // A renderbuffer takes the window's own pixel layout, so the driver's shaders made for the window serve
    // the kept frame too (a texture may be laid out otherwise, and each shader then made twice).
    gl.GenRenderbuffers(1, &color_);
    gl.BindRenderbuffer(GL_RENDERBUFFER, color_);
    gl.RenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.x, size.y);
    gl.GenRenderbuffers(1, &depth_);
    gl.BindRenderbuffer(GL_RENDERBUFFER, depth_);
    gl.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, size.x, size.y);
    gl.GenFramebuffers(1, &framebuffer_);
    gl.BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
    const bool complete = gl.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    gl.BindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    if (!complete) {
        Release();
        return false;
    }
    size_ = size;
    return true;
}

void RenderTarget::Bind() const {
    Gl().BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
}

void RenderTarget::CopyTo(GLuint window_framebuffer) const {
    GlApi& gl = Gl();
    gl.Disable(GL_SCISSOR_TEST);
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, window_framebuffer);
    gl.BlitFramebuffer(0, 0, size_.x, size_.y, 0, 0, size_.x, size_.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    gl.BindFramebuffer(GL_FRAMEBUFFER, window_framebuffer);
}

}  // namespace engine
