// A picture as the quad drawer sees it: a texture and the part of it the picture covers.
#pragma once

#include <cstdint>

#include <glm/vec2.hpp>

#include "engine/render/gl_api.h"

namespace engine {

struct TextureRegion {
    GLuint texture = 0;
    glm::vec2 uv_min{0.0F};  // the picture's top-left corner in the texture
    glm::vec2 uv_max{1.0F};  // its bottom-right corner
    int width = 0;           // pixels of the picture
    int height = 0;
    float slice = 0.0F;        // 9-slice border in picture pixels; 0: stretched whole
    bool placeholder = false;  // stands in for a missing picture
    bool keep_aspect = false;  // icons are fitted into their rect, not stretched
    uint64_t serial = 0;       // changes when the pixels under the region may have (text pages reuse places)

    // A point of the picture (0..1 across it) in texture coordinates.
    glm::vec2 Uv(glm::vec2 local) const { return uv_min + (uv_max - uv_min) * local; }
};

}  // namespace engine
