// Texture upload: premultiplies, sets the sampling and uploads every mipmap level made on the CPU.
#include "engine/render/gpu_texture.h"

#include "engine/render/mipmaps.h"

namespace engine {

// Uploads a picture and, when asked, halves it on the CPU down to 1 by 1 for the smaller levels;
// ReleaseTexture deletes it. The alpha is premultiplied before the first halving, so the halving
// works on premultiplied colour. The texture stays bound on return and the caller has to release
// its id.
GpuTexture UploadTexture(const RgbaImage& image, bool repeat, bool mipmaps) {
    GlApi& gl = Gl();
    GpuTexture texture;
    texture.width = image.width;
    texture.height = image.height;
    gl.GenTextures(1, &texture.id);
    gl.BindTexture(GL_TEXTURE_2D, texture.id);
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    RgbaImage level = Premultiplied(image);
    int levels = 1;
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, level.width, level.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                  level.pixels.data());
    // An 8 by 2 picture ends with 4 levels, so HalfSize has to hold the short side at 1 while the
    // long one shrinks.
    while (mipmaps && (level.width > 1 || level.height > 1)) {
        level = HalfSize(level);
        gl.TexImage2D(GL_TEXTURE_2D, levels, GL_RGBA8, level.width, level.height, 0, GL_RGBA,
                      GL_UNSIGNED_BYTE, level.pixels.data());
        ++levels;
    }
    const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    // The last level uploaded, 0 without mipmaps; sampling does not look beyond it.
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, levels - 1);
    return texture;
}

// Zeroing the id makes a second call do nothing.
void ReleaseTexture(GpuTexture& texture) {
    if (texture.id != 0) {
        Gl().DeleteTextures(1, &texture.id);
        texture.id = 0;
    }
}

}  // namespace engine
