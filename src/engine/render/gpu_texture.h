// Pictures on the GPU: upload with premultiplied alpha, sampling modes, release.
#pragma once

#include "engine/render/gl_api.h"
#include "engine/render/rgba_image.h"
#include "engine/render/texture_region.h"

namespace engine {

struct GpuTexture {
    GLuint id = 0;
    int width = 0;             // pixels
    int height = 0;            // pixels
    bool placeholder = false;  // stands in for a missing picture
};

// Uploads straight-alpha RGBA as premultiplied alpha (so filtering and mipmaps never darken edges).
// `repeat`: wraps in both directions, otherwise clamps; `mipmaps`: trilinear minification.
GpuTexture UploadTexture(const RgbaImage& image, bool repeat, bool mipmaps);
void ReleaseTexture(GpuTexture& texture);

// The whole texture as a region.
inline TextureRegion WholeRegion(const GpuTexture& texture) {
    TextureRegion region;
    region.texture = texture.id;
    region.width = texture.width;
    region.height = texture.height;
    region.placeholder = texture.placeholder;
    return region;
}

}  // namespace engine
