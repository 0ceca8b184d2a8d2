// The quad batch: one streaming vertex buffer and a fixed index buffer of quads.
#include "engine/render/quad_batch.h"

#include <cstdint>

#include <glm/gtc/type_ptr.hpp>

namespace engine {

// Turns quads pushed one at a time into indexed triangle draws. Rect feeds Quad, which appends
// four vertices to a list in memory; Flush uploads that list and draws it with the current matrix,
// texture and blend. A draw can have only one value of each, so Begin, SetTexture and SetBlend
// flush the pending quads before changing them. Init comes first, with a program that must outlive
// the batch because only its address is kept. The caller ends with Flush, or the last quads stay
// in the list until a later call flushes them.
bool QuadBatch::Init(const ShaderProgram& program) {
    GlApi& gl = Gl();
    program_ = &program;
    gl.GenVertexArrays(1, &vao_);
    gl.GenBuffers(1, &vbo_);
    gl.GenBuffers(1, &ibo_);
    gl.BindVertexArray(vao_);
    gl.BindBuffer(GL_ARRAY_BUFFER, vbo_);
    gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(kMaxQuads * 4 * sizeof(BatchVertex)), nullptr,
                  GL_DYNAMIC_DRAW);
    std::vector<uint16_t> indices;
    indices.reserve(kMaxQuads * 6);
    for (size_t q = 0; q < kMaxQuads; ++q) {
        // The highest index is 8191 * 4 + 3 = 32767, which fits 16 bits; raising kMaxQuads above
        // 16384 would wrap it. Quad 1 gets 4, 5, 6 and 4, 6, 7.
        const auto base = static_cast<uint16_t>(q * 4);
        indices.insert(indices.end(),
                       {base, static_cast<uint16_t>(base + 1), static_cast<uint16_t>(base + 2), base,
                        static_cast<uint16_t>(base + 2), static_cast<uint16_t>(base + 3)});
    }
    // The vertex array records this binding, so it must be made while vao_ is bound; Flush then
    // gets the indices by binding vao_ alone.
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint16_t)),
                  indices.data(), GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(BatchVertex));
    gl.EnableVertexAttribArray(kSlotPosition);
    gl.VertexAttribPointer(kSlotPosition, 3, GL_FLOAT, GL_FALSE, stride,
                           BufferOffset(offsetof(BatchVertex, position)));
    gl.EnableVertexAttribArray(kSlotUv);
    gl.VertexAttribPointer(kSlotUv, 2, GL_FLOAT, GL_FALSE, stride, BufferOffset(offsetof(BatchVertex, uv)));
    gl.EnableVertexAttribArray(kSlotColor);
    gl.VertexAttribPointer(kSlotColor, 4, GL_FLOAT, GL_FALSE, stride,
                           BufferOffset(offsetof(BatchVertex, color)));
    gl.BindVertexArray(0);
    vertices_.reserve(kMaxQuads * 4);
    return gl.GetError() == GL_NO_ERROR;
}

void QuadBatch::Release() {
    GlApi& gl = Gl();
    if (vao_ != 0) {
        gl.DeleteVertexArrays(1, &vao_);
        gl.DeleteBuffers(1, &vbo_);
        gl.DeleteBuffers(1, &ibo_);
        vao_ = vbo_ = ibo_ = 0;
    }
}

void QuadBatch::Begin(const glm::mat4& mvp) {
    Flush();
    mvp_ = mvp;
}

void QuadBatch::SetTexture(GLuint texture) {
    if (texture != texture_) {
        Flush();
        texture_ = texture;
    }
}

void QuadBatch::SetBlend(Blend blend) {
    if (blend != blend_) {
        Flush();
        blend_ = blend;
    }
}

void QuadBatch::Quad(const glm::vec3 (&corners)[4], const glm::vec2 (&uvs)[4], glm::vec4 color) {
    // One quad more than kMaxQuads would need indices beyond the end of the fixed index buffer.
    if (vertices_.size() + 4 > kMaxQuads * 4) {
        Flush();
    }
    // Both blend modes in Flush take the source colour with GL_ONE, so alpha must be multiplied in
    // here: (1, 0.5, 0, 0.5) becomes (0.5, 0.25, 0, 0.5).
    const glm::vec4 premultiplied{glm::vec3(color) * color.a, color.a};
    for (int i = 0; i < 4; ++i) {
        vertices_.push_back({corners[i], uvs[i], premultiplied});
    }
}

void QuadBatch::Rect(glm::vec2 min, glm::vec2 max, glm::vec2 uv_min, glm::vec2 uv_max, glm::vec4 color) {
    const glm::vec3 corners[4] = {
        {min.x, min.y, 0.0F}, {max.x, min.y, 0.0F}, {max.x, max.y, 0.0F}, {min.x, max.y, 0.0F}};
    const glm::vec2 uvs[4] = {
        {uv_min.x, uv_min.y}, {uv_max.x, uv_min.y}, {uv_max.x, uv_max.y}, {uv_min.x, uv_max.y}};
    Quad(corners, uvs, color);
}

void QuadBatch::Flush() {
    // Without a program the quads are dropped, so the list cannot grow.
    if (vertices_.empty() || program_ == nullptr) {
        vertices_.clear();
        return;
    }
    GlApi& gl = Gl();
    gl.UseProgram(program_->id);
    gl.UniformMatrix4fv(program_->mvp, 1, GL_FALSE, glm::value_ptr(mvp_));
    gl.ActiveTexture(GL_TEXTURE0);
    gl.BindTexture(GL_TEXTURE_2D, texture_);
    if (blend_ == Blend::Additive) {
        // Adds colour but keeps the destination's alpha.
        gl.BlendFuncSeparate(GL_ONE, GL_ONE, GL_ZERO, GL_ONE);
    } else {
        gl.BlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
    gl.BindVertexArray(vao_);
    gl.BindBuffer(GL_ARRAY_BUFFER, vbo_);
    // A fresh store each time, so the driver never waits for the previous draw to finish with it.
    gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(BatchVertex)),
                  vertices_.data(), GL_STREAM_DRAW);
    // Three quads are 12 vertices, so 12 / 4 * 6 = 18 indices.
    gl.DrawElements(GL_TRIANGLES, static_cast<GLsizei>(vertices_.size() / 4 * 6), GL_UNSIGNED_SHORT, nullptr);
    gl.BindVertexArray(0);
    ++draw_calls_;
    vertices_.clear();
}

}  // namespace engine
