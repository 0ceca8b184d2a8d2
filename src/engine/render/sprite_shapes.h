// Interface and effect pictures drawn by code: rounded panels and buttons, discs, rings, glows, sparkles,
// bubbles, arrows and the repeating line patterns.
#pragma once

#include <optional>
#include <string>

#include "engine/render/rgba_image.h"

namespace engine {

// `shape` is one of: "rounded_rect" (panel: fill with a brighter rim), "button" (rounded, lit from above),
// "pill" (ends fully round), "circle", "ring", "glow" (soft radial falloff), "halo" (solid to 70 % of the
// radius, then fading: a planet's atmosphere), "sparkle" (four-pointed star), "bubble" (clear sphere with a
// highlight), "triangle_left", "triangle_right", "triangle_down", "chevron_left", "chevron_right" (the
// arrow of a back or next button), "dash" (one dash and one gap per width),
// "solid_line" (soft edges across), "arrow_line" (a chevron per width). All are white so a tint colours them.
struct ShapeRecipe {
    std::string shape;
    int width = 64;          // pixels
    int height = 64;         // pixels
    float radius = 0.0F;     // corner radius (rounded shapes), pixels
    float thickness = 0.0F;  // ring and rim width, pixels
};

// None for an unknown shape or a size outside 1..2048.
std::optional<RgbaImage> DrawShape(const ShapeRecipe& recipe);

}  // namespace engine
