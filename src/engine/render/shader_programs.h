// The renderer's shader programs (unlit, lit, planet, sprite), written once for GL 3.3 core and GLES 3.0.
#pragma once

#include <string>

#include "engine/render/gl_api.h"

namespace engine {

// Vertex inputs shared by every program.
enum VertexSlot : GLuint { kSlotPosition = 0, kSlotNormal = 1, kSlotUv = 2, kSlotColor = 3 };

struct ShaderProgram {
    GLuint id = 0;
    GLint mvp = -1;                   // mat4: model-view-projection
    GLint model = -1;                 // mat4: model to world
    GLint normal_mat = -1;            // mat4: model to world for normals
    GLint color = -1;                 // vec4: premultiplied material colour
    GLint uv_scale = -1;              // vec2
    GLint uv_offset = -1;             // vec2
    GLint light_dir = -1;             // vec3: towards the light, world space
    GLint light_color = -1;           // vec3: colour times intensity
    GLint ambient = -1;               // float
    GLint view_dir = -1;              // vec3: towards the camera, world space
    GLint rim_color = -1;             // vec3: atmosphere glow at the planet's edge
    GLint has_trees = -1;             // float 0/1
    GLint tex[4] = {-1, -1, -1, -1};  // samplers on units 0..3
};

struct ShaderPrograms {
    ShaderProgram unlit;
    ShaderProgram lit;
    ShaderProgram planet;
    ShaderProgram sprite;

    // Compiles and links all four; false with the compiler's message in `error`.
    bool Build(bool gles, std::string& error);
    void Release();
};

}  // namespace engine
