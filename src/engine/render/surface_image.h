// Copying an SDL surface (any pixel format) into an RGBA picture.
#pragma once

#include <SDL.h>

#include "engine/render/rgba_image.h"

namespace engine {

// An empty picture when the surface cannot be converted.
RgbaImage ImageFromSurface(SDL_Surface* surface);

}  // namespace engine
