// Pictures on the GPU: upload with premultiplied alpha, sampling modes, release.
#pragma once

#include "engine/render/gl_api.h"
#include "engine/render/rgba_image.h"

namespace engine {

struct GpuTexture {
    GLuint id = 0;
    int width = 0;             // pixels
    int height = 0;            // pixels
    float slice = 0.0F;        // 9-slice border in texture pixels; 0: stretched whole
    bool placeholder = false;  // stands in for a missing picture
    bool keep_aspect = false;  // icons are fitted into their rect, not stretched
};

// Uploads straight-alpha RGBA as premultiplied alpha (so filtering and mipmaps never darken edges).
// `repeat`: wraps in both directions, otherwise clamps; `mipmaps`: trilinear minification.
GpuTexture UploadTexture(const RgbaImage& image, bool repeat, bool mipmaps);
void ReleaseTexture(GpuTexture& texture);

}  // namespace engine
