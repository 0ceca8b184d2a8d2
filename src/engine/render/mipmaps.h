// Pictures as the GPU samples them: premultiplied alpha and the chain of half-size levels, made on the CPU
// so uploads never wait for the driver to draw the levels itself.
#pragma once

#include "engine/render/rgba_image.h"

namespace engine {

// Colour times alpha, rounded as the blend would.
RgbaImage Premultiplied(const RgbaImage& straight);
// The next mipmap level: each texel the mean of a 2 x 2 block (an odd last row or column is left out), at
// least 1 x 1.
RgbaImage HalfSize(const RgbaImage& level);

}  // namespace engine
