// Signed-distance drawing of the code-made sprites, anti-aliased over one pixel.
#include "engine/render/sprite_shapes.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {

namespace {

// Share of a pixel covered by a shape whose signed distance (pixels, negative inside) is `sd`.
float Cover(float sd) {
    return std::clamp(0.5F - sd, 0.0F, 1.0F);
}

// Distance to a rectangle of half size `half` with corner `radius`, centred at the origin.
float RoundedBox(glm::vec2 p, glm::vec2 half, float radius) {
    const glm::vec2 q = glm::abs(p) - half + radius;
    return glm::length(glm::max(q, glm::vec2(0.0F))) + std::min(std::max(q.x, q.y), 0.0F) - radius;
}

// Distance to the segment from `a` to `b`.
float Segment(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    const glm::vec2 pa = p - a;
    const glm::vec2 ba = b - a;
    const float along = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0F, 1.0F);
    return glm::length(pa - ba * along);
}

// Distance to a triangle pointing along +x that fills a box of half size `half`.
float TriangleRight(glm::vec2 p, glm::vec2 half) {
    // Edges: the left side x = -half.x and the two slanted sides meeting at (half.x, 0).
    const glm::vec2 n = glm::normalize(glm::vec2(half.y, 2.0F * half.x));
    const float slanted = glm::dot(glm::vec2(p.x - half.x, std::abs(p.y)), n);
    return std::max(-half.x - p.x, slanted);
}

RgbaImage Paint(int w, int h, const std::function<glm::vec4(glm::vec2 p, glm::vec2 half)>& shade) {
    RgbaImage image(w, h);
    const glm::vec2 half{w * 0.5F, h * 0.5F};
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const glm::vec2 p = glm::vec2(static_cast<float>(x) + 0.5F, static_cast<float>(y) + 0.5F) - half;
            image.Set(x, y, shade(p, half));
        }
    }
    return image;
}

}  // namespace

std::optional<RgbaImage> DrawShape(const ShapeRecipe& recipe) {
    const int w = recipe.width;
    const int h = recipe.height;
    if (w < 1 || h < 1 || w > 2048 || h > 2048) {
        return std::nullopt;
    }
    const float radius = recipe.radius;
    const float thickness = recipe.thickness > 0.0F ? recipe.thickness : 3.0F;
    const std::string& shape = recipe.shape;
    if (shape == "rounded_rect") {
        return Paint(w, h, [&](glm::vec2 p, glm::vec2 half) {
            const float sd = RoundedBox(p, half - 1.0F, radius);
            const float rim = Cover(-sd - thickness);  // 1 deep inside, 0 in the rim
            const float shade = 1.0F - 0.12F * rim;
            return glm::vec4(glm::vec3(shade), Cover(sd) * (1.0F - 0.12F * rim));
        });
    }
    if (shape == "button") {
        // Lit from above: a light band along the top edge and a darker lip along the bottom, each within the
        // corner radius of its edge and easing into the flat middle. A stretched (9-sliced) button then has
        // the same flat colour over all its middle, with no seam where the slices meet.
        return Paint(w, h, [&](glm::vec2 p, glm::vec2 half) {
            const float sd = RoundedBox(p, half - 1.0F, radius);
            const float band = std::max(radius, 1.0F);
            const float from_top = p.y + half.y;
            const float from_bottom = half.y - p.y;
            const auto ease = [band](float d) {
                const float t = std::clamp(1.0F - d / band, 0.0F, 1.0F);
                return t * t * (3.0F - 2.0F * t);
            };
            float shade = 0.88F;
            shade = glm::mix(shade, 1.0F, ease(from_top));
            shade = glm::mix(shade, 0.72F, ease(from_bottom));
            if (-sd < thickness && from_bottom < band) {
                shade *= 0.82F;
            }
            return glm::vec4(glm::vec3(shade), Cover(sd));
        });
    }
    if (shape == "pill") {
        return Paint(w, h, [&](glm::vec2 p, glm::vec2 half) {
            const float r = std::min(half.x, half.y) - 1.0F;
            return glm::vec4(1.0F, 1.0F, 1.0F, Cover(RoundedBox(p, half - 1.0F, r)));
        });
    }
    if (shape == "circle") {
        return Paint(w, h, [&](glm::vec2 p, glm::vec2 half) {
            return glm::vec4(1.0F, 1.0F, 1.0F, Cover(glm::length(p / half) * half.x - (half.x - 1.0F)));
        });
    }
    if (shape == "ring") {
        return Paint(w, h, [&](glm::vec2 p, glm::vec2 half) {
            const float r = glm::length(p / half) * half.x;
            const float mid = half.x - 1.0F - thickness * 0.5F;
            return glm::vec4(1.0F, 1.0F, 1.0F, Cover(std::abs(r - mid) - thickness * 0.5F));
        });
    }
    if (shape == "glow") {
        return Paint(w, h, [&](glm::vec2 p, glm::vec2 half) {
            const float r = glm::length(p / half);
            const float a = std::max(0.0F, 1.0F - r);
            return glm::vec4(1.0F, 1.0F, 1.0F, a * a * (0.4F + 0.6F * a));
        });
    }
    if (shape == "halo") {
        // Full inside 70 % of the radius (hidden behind the planet), then a soft fall to the edge.
        return Paint(w, h, [&](glm::vec2 p, glm::vec2 half) {
            const float r = glm::length(p / half);
            const float t = std::clamp((r - 0.7F) / 0.3F, 0.0F, 1.0F);
            return glm::vec4(1.0F, 1.0F, 1.0F, (1.0F - t) * (1.0F - t) * (1.0F - t));
        });
    }
    if (shape == "sparkle") {
        return Paint(w, h, [&](glm::vec2 p, glm::vec2 half) {
            const glm::vec2 q = glm::abs(p / half);
            const float core = std::exp(-glm::dot(q, q) * 30.0F);
            const float rays = std::exp(-q.x * 40.0F) * (1.0F - q.y) + std::exp(-q.y * 40.0F) * (1.0F - q.x);
            const float halo = std::max(0.0F, 1.0F - glm::length(q)) * 0.25F;
            return glm::vec4(1.0F, 1.0F, 1.0F, std::clamp(core + rays + halo, 0.0F, 1.0F));
        });
    }
    if (shape == "bubble") {
        return Paint(w, h, [&](glm::vec2 p, glm::vec2 half) {
            const glm::vec2 q = p / half;
            const float r = glm::length(q);
            const float inside = Cover((r - 1.0F) * half.x + 1.0F);
            const float rim = std::pow(std::min(r, 1.0F), 6.0F) * 0.7F;
            const glm::vec2 spot = q - glm::vec2(-0.38F, -0.42F);
            const float highlight = std::exp(-glm::dot(spot, spot) * 28.0F);
            const float alpha = (0.12F + rim + highlight * 0.9F) * inside;
            return glm::vec4(1.0F, 1.0F, 1.0F, std::clamp(alpha, 0.0F, 1.0F));
        });
    }
    if (shape == "triangle_right" || shape == "triangle_left" || shape == "triangle_down") {
        return Paint(w, h, [&](glm::vec2 p, glm::vec2 half) {
            glm::vec2 q = p;
            glm::vec2 box = half - 2.0F;
            if (shape == "triangle_left") {
                q.x = -q.x;
            } else if (shape == "triangle_down") {
                q = {p.y, p.x};
                box = {box.y, box.x};
            }
            return glm::vec4(1.0F, 1.0F, 1.0F, Cover(TriangleRight(q, box)));
        });
    }
    if (shape == "chevron_right" || shape == "chevron_left") {
        // Two thick strokes with round ends meeting at a point: the arrow of a "next" or "back" button.
        return Paint(w, h, [&](glm::vec2 p, glm::vec2 half) {
            const glm::vec2 q{shape == "chevron_left" ? -p.x : p.x, p.y};
            const float stroke = std::min(half.x, half.y) * 0.2F;
            const glm::vec2 tip{half.x * 0.32F, 0.0F};
            const glm::vec2 top{-half.x * 0.22F, -half.y * 0.6F};
            const glm::vec2 bottom{top.x, -top.y};
            const float d = std::min(Segment(q, top, tip), Segment(q, bottom, tip)) - stroke;
            return glm::vec4(1.0F, 1.0F, 1.0F, Cover(d));
        });
    }
    if (shape == "dash") {
        return Paint(w, h, [&](glm::vec2 p, glm::vec2 half) {
            // One dash centred in the left half, round ended; the right half is the gap.
            const glm::vec2 dash_half{half.x * 0.5F - 1.0F, half.y - 1.0F};
            const float sd = RoundedBox(p + glm::vec2(half.x * 0.5F, 0.0F), dash_half, dash_half.y);
            return glm::vec4(1.0F, 1.0F, 1.0F, Cover(sd));
        });
    }
    if (shape == "solid_line") {
        return Paint(w, h, [&](glm::vec2 p, glm::vec2 half) {
            const float across = std::abs(p.y) / half.y;
            return glm::vec4(1.0F, 1.0F, 1.0F, std::clamp((1.0F - across) * 2.5F, 0.0F, 1.0F));
        });
    }
    if (shape == "arrow_line") {
        return Paint(w, h, [&](glm::vec2 p, glm::vec2 half) {
            // A chevron pointing along +x: two strokes meeting at the centre right.
            const float stroke = half.y * 0.28F;
            const float d = std::abs(p.x - half.x * 0.3F + std::abs(p.y) * 0.9F) - stroke;
            const float clip = std::abs(p.y) - (half.y - 1.0F);
            return glm::vec4(1.0F, 1.0F, 1.0F, Cover(std::max(d, clip)));
        });
    }
    return std::nullopt;
}

}  // namespace engine
