// Collects textured, coloured quads (interface, sprites, particles, lines) and draws them in as few calls as
// the texture, blending and clip changes allow.
#pragma once

#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/shader_programs.h"

namespace engine {

enum class Blend { Alpha, Additive };

struct BatchVertex {
    glm::vec3 position;
    glm::vec2 uv;
    glm::vec4 color;  // premultiplied
};

class QuadBatch {
  public:
    static constexpr size_t kMaxQuads = 8192;  // per draw call

    bool Init(const ShaderProgram& program);
    void Release();

    // Starts a run of quads under one transform (pixels or world to clip space).
    void Begin(const glm::mat4& mvp);
    void SetTexture(GLuint texture);
    void SetBlend(Blend blend);
    // Corners in order around the quad; `color` is straight alpha and is premultiplied here.
    void Quad(const glm::vec3 (&corners)[4], const glm::vec2 (&uvs)[4], glm::vec4 color);
    // An axis-aligned rectangle (min, max in the Begin transform's units) with its texture coordinates.
    void Rect(glm::vec2 min, glm::vec2 max, glm::vec2 uv_min, glm::vec2 uv_max, glm::vec4 color);
    // Draws what was collected.
    void Flush();
    size_t DrawCalls() const { return draw_calls_; }
    void ResetStats() { draw_calls_ = 0; }

  private:
    const ShaderProgram* program_ = nullptr;
    GLuint vao_ = 0;
    GLuint vbo_ = 0;
    GLuint ibo_ = 0;
    std::vector<BatchVertex> vertices_;
    glm::mat4 mvp_{1.0F};
    GLuint texture_ = 0;
    Blend blend_ = Blend::Alpha;
    size_t draw_calls_ = 0;
};

}  // namespace engine
