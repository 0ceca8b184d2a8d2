// Texture upload: premultiplies, sets the sampling and builds mipmaps.
#include "engine/render/gpu_texture.h"

#include <vector>

namespace engine {

GpuTexture UploadTexture(const RgbaImage& image, bool repeat, bool mipmaps) {
    GlApi& gl = Gl();
    std::vector<uint8_t> premultiplied(image.pixels.size());
    for (size_t i = 0; i + 3 < image.pixels.size(); i += 4) {
        const unsigned a = image.pixels[i + 3];
        for (size_t c = 0; c < 3; ++c) {
            premultiplied[i + c] = static_cast<uint8_t>((image.pixels[i + c] * a + 127U) / 255U);
        }
        premultiplied[i + 3] = static_cast<uint8_t>(a);
    }
    GpuTexture texture;
    texture.width = image.width;
    texture.height = image.height;
    gl.GenTextures(1, &texture.id);
    gl.BindTexture(GL_TEXTURE_2D, texture.id);
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                  premultiplied.data());
    const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    if (mipmaps) {
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        gl.GenerateMipmap(GL_TEXTURE_2D);
    } else {
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    }
    return texture;
}

void ReleaseTexture(GpuTexture& texture) {
    if (texture.id != 0) {
        Gl().DeleteTextures(1, &texture.id);
        texture.id = 0;
    }
}

}  // namespace engine
