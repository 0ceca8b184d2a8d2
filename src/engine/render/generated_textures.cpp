// Planet surfaces, moon surfaces, masks, tree cover and the star background drawn from seeded noise.
#include "engine/render/generated_textures.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "engine/render/noise.h"

namespace engine {

namespace {

// Turns a texture name into pixels. GenerateTexture hashes the whole name into a seed, matches the
// name to one painter and returns that painter's finished image by value. The planet painters
// prepare their noise and tables first, then give PaintSphere a shading lambda that several
// threads run at once, so those lambdas only read what they capture. Background and LoadingArt run
// their own loops over flat pictures, and LoadingArt first paints a whole planet surface, which it
// then samples as a map. Random draws stay on the calling thread, because the random stream
// changes with each draw.
constexpr float kPi = 3.14159265F;
constexpr int kPlanetWidth = 512;  // texels around the equator
// Half the width, so a texel spans the same angle both ways: 360/512 and 180/256 are both about
// 0.7 degrees.
constexpr int kPlanetHeight = 256;
constexpr int kBackgroundWidth = 720;
constexpr int kBackgroundHeight = 1280;

// One knot of a colour ramp. A list of them must be in ascending `at` order, because Ramp takes
// the first knot that is not below its input.
struct Stop {
    float at;
    glm::vec3 color;
};

// Blends linearly between the two knots around t and holds the end colours outside them. The list
// must not be empty. With the first recipe, t = 0.03 lies halfway between the knots at 0.0 and
// 0.06, so (30, 90, 170) and (70, 160, 200) give (50, 125, 185).
glm::vec3 Ramp(const std::vector<Stop>& stops, float t) {
    if (t <= stops.front().at) {
        return stops.front().color;
    }
    for (size_t i = 1; i < stops.size(); ++i) {
        if (t <= stops[i].at) {
            // Earlier checks have ruled out t at or below the previous knot, so the divisor is
            // above zero here even if two knots share a position.
            const float f = (t - stops[i - 1].at) / (stops[i].at - stops[i - 1].at);
            return glm::mix(stops[i - 1].color, stops[i].color, f);
        }
    }
    return stops.back().color;
}

glm::vec3 Rgb(int r, int g, int b) {
    return {r / 255.0F, g / 255.0F, b / 255.0F};
}

// Runs `rows(first, last)` over [0, count) split between a few threads; every row is a pure function of
// its index, so the picture is the same however it is split.
template <class Rows>
void ParallelRows(int count, Rows&& rows) {
    // hardware_concurrency may return 0 when the count is unknown; the clamp turns that into one
    // thread. The chunk is rounded up so no row is left over: 322 rows on 8 threads give chunks of
    // 41, the last one 35.
    const int threads = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 8);
    const int chunk = (count + threads - 1) / threads;
    std::vector<std::thread> workers;
    // Starts at the second chunk, since the calling thread does the first. The bounds are captured
    // by value because `first` changes as the loop goes on; `rows` can go by reference because the
    // workers are joined before this function returns.
    for (int first = chunk; first < count; first += chunk) {
        workers.emplace_back([&rows, first, last = std::min(count, first + chunk)] { rows(first, last); });
    }
    rows(0, std::min(count, chunk));
    // Destroying a std::thread that is still joinable ends the program, and the caller may read
    // the picture only once all rows are written.
    for (std::thread& worker : workers) {
        worker.join();
    }
}

template <class Shade>
void PaintRows(RgbaImage& image, Shade& shade, int first, int last) {
    for (int y = first; y < last; ++y) {
        // Sampled at the texel's centre, with row 0 at the north: y = 0 gives about 89.6 degrees,
        // so no row sits exactly on a pole.
        const float lat = (0.5F - (static_cast<float>(y) + 0.5F) / kPlanetHeight) * kPi;
        const float cos_lat = std::cos(lat);
        const float sin_lat = std::sin(lat);
        for (int x = 0; x < kPlanetWidth; ++x) {
            const float lon = (static_cast<float>(x) + 0.5F) / kPlanetWidth * 2.0F * kPi;
            // Noise is sampled at this 3D point and not at (x, y), so the first and last columns
            // are neighbours on the sphere and the picture closes without a seam.
            const glm::vec3 p{cos_lat * std::cos(lon), sin_lat, cos_lat * std::sin(lon)};
            image.Set(x, y, shade(p, lat));
        }
    }
}

// Calls `shade(point on the unit sphere, latitude in radians)` for every texel of a planet picture.
template <class Shade>
RgbaImage PaintSphere(Shade&& shade) {
    RgbaImage image(kPlanetWidth, kPlanetHeight);
    // The threads share one image, but their row ranges do not overlap, so no two write the same
    // texel.
    ParallelRows(kPlanetHeight, [&](int first, int last) { PaintRows(image, shade, first, last); });
    return image;
}

// Chooses the noise formula in Surface. Several recipes share a style and differ in frequency and
// colours.
enum class Style { Terran, Ocean, Desert, Lava, Ice, Gas, Toxic, Crystal };

// `frequency` scales the sphere point before the noise is read, so a larger value gives smaller
// features. The ramp has to suit the values its style produces: Lava and Crystal are clamped to
// 0..1 and start at 0, the other styles use signed values and start at -1.
struct SurfaceRecipe {
    Style style;
    float frequency;
    std::vector<Stop> ramp;
};

const std::vector<SurfaceRecipe>& SurfaceRecipes() {
    // Built once, on first use. The position in this list is the number in "planet/tex/<n>", so
    // reordering entries changes which planet a name shows, and the length has to stay at least
    // GeneratedTextureCounts::kSurfaces.
    static const std::vector<SurfaceRecipe> recipes = {
        {Style::Terran,
         1.8F,
         {{-1.0F, Rgb(12, 40, 110)},
          {0.0F, Rgb(30, 90, 170)},
          {0.06F, Rgb(70, 160, 200)},
          {0.1F, Rgb(220, 205, 140)},
          {0.18F, Rgb(80, 160, 60)},
          {0.45F, Rgb(40, 110, 45)},
          {0.7F, Rgb(120, 100, 80)},
          {0.9F, Rgb(240, 240, 245)}}},
        {Style::Desert,
         2.2F,
         {{-1.0F, Rgb(150, 80, 40)},
          {-0.2F, Rgb(200, 120, 60)},
          {0.2F, Rgb(235, 180, 100)},
          {0.6F, Rgb(250, 220, 160)},
          {1.0F, Rgb(255, 240, 200)}}},
        {Style::Gas,
         3.0F,
         {{-1.0F, Rgb(120, 70, 40)},
          {-0.4F, Rgb(200, 140, 90)},
          {0.0F, Rgb(240, 210, 160)},
          {0.4F, Rgb(180, 100, 60)},
          {1.0F, Rgb(250, 235, 210)}}},
        {Style::Lava,
         2.5F,
         {{0.0F, Rgb(30, 20, 25)},
          {0.55F, Rgb(60, 35, 30)},
          {0.75F, Rgb(200, 60, 20)},
          {0.9F, Rgb(255, 160, 40)},
          {1.0F, Rgb(255, 240, 150)}}},
        {Style::Ice,
         2.0F,
         {{-1.0F, Rgb(150, 190, 230)},
          {0.0F, Rgb(210, 230, 250)},
          {0.5F, Rgb(245, 250, 255)},
          {1.0F, Rgb(255, 255, 255)}}},
        {Style::Toxic,
         2.4F,
         {{-1.0F, Rgb(40, 70, 20)},
          {-0.2F, Rgb(110, 160, 30)},
          {0.2F, Rgb(190, 220, 60)},
          {0.6F, Rgb(230, 240, 120)},
          {1.0F, Rgb(120, 60, 140)}}},
        {Style::Ocean,
         1.6F,
         {{-1.0F, Rgb(5, 30, 80)},
          {0.15F, Rgb(20, 100, 170)},
          {0.25F, Rgb(60, 190, 210)},
          {0.3F, Rgb(235, 220, 170)},
          {0.5F, Rgb(60, 170, 80)},
          {1.0F, Rgb(30, 120, 50)}}},
        {Style::Crystal,
         2.8F,
         {{0.0F, Rgb(40, 20, 90)},
          {0.4F, Rgb(110, 50, 190)},
          {0.7F, Rgb(80, 180, 240)},
          {1.0F, Rgb(230, 250, 255)}}},
        {Style::Gas,
         4.0F,
         {{-1.0F, Rgb(30, 60, 140)},
          {-0.3F, Rgb(70, 130, 210)},
          {0.1F, Rgb(170, 210, 245)},
          {0.5F, Rgb(60, 100, 190)},
          {1.0F, Rgb(230, 240, 255)}}},
        {Style::Terran,
         2.4F,
         {{-1.0F, Rgb(40, 20, 80)},
          {0.0F, Rgb(90, 40, 140)},
          {0.08F, Rgb(200, 120, 200)},
          {0.2F, Rgb(230, 110, 150)},
          {0.5F, Rgb(160, 60, 110)},
          {0.8F, Rgb(250, 220, 240)}}},
        {Style::Desert,
         3.0F,
         {{-1.0F, Rgb(110, 30, 20)},
          {-0.2F, Rgb(170, 60, 30)},
          {0.2F, Rgb(210, 100, 50)},
          {0.6F, Rgb(230, 150, 90)},
          {1.0F, Rgb(250, 200, 150)}}},
        {Style::Lava,
         3.5F,
         {{0.0F, Rgb(20, 10, 30)},
          {0.55F, Rgb(50, 20, 60)},
          {0.75F, Rgb(200, 40, 140)},
          {0.9F, Rgb(255, 120, 220)},
          {1.0F, Rgb(255, 230, 255)}}},
        {Style::Gas,
         2.5F,
         {{-1.0F, Rgb(40, 100, 60)},
          {-0.3F, Rgb(90, 170, 110)},
          {0.1F, Rgb(200, 235, 180)},
          {0.5F, Rgb(60, 140, 120)},
          {1.0F, Rgb(230, 255, 230)}}},
        {Style::Ice,
         3.2F,
         {{-1.0F, Rgb(60, 150, 170)},
          {0.0F, Rgb(140, 220, 230)},
          {0.5F, Rgb(220, 250, 250)},
          {1.0F, Rgb(255, 255, 255)}}},
        {Style::Toxic,
         1.9F,
         {{-1.0F, Rgb(80, 30, 10)},
          {-0.2F, Rgb(200, 90, 20)},
          {0.2F, Rgb(250, 170, 40)},
          {0.6F, Rgb(255, 220, 90)},
          {1.0F, Rgb(120, 40, 20)}}},
        {Style::Ocean,
         2.0F,
         {{-1.0F, Rgb(10, 50, 60)},
          {0.15F, Rgb(20, 130, 130)},
          {0.25F, Rgb(80, 220, 190)},
          {0.3F, Rgb(240, 240, 200)},
          {0.5F, Rgb(160, 200, 80)},
          {1.0F, Rgb(90, 150, 40)}}},
    };
    return recipes;
}

// Looks up a recipe and shades every point by its style. The index is not checked here:
// GenerateTexture checks it first and LoadingArt passes 0.
RgbaImage Surface(int index, uint32_t seed) {
    const SurfaceRecipe& recipe = SurfaceRecipes()[index];
    const GradientNoise noise(seed);
    // A different seed keeps the distortion from following the same pattern as the noise it
    // distorts.
    const GradientNoise warp(seed ^ 0x5bd1e995U);
    const float f = recipe.frequency;
    return PaintSphere([&](glm::vec3 p, float lat) {
        const glm::vec3 q = p * f;
        // Offsets added to the sample point to bend the noise into less regular shapes. The second
        // component reads the same warp noise 31 units away, so x and y are not pushed by equal
        // amounts.
        const glm::vec3 w{warp.Fbm(q * 0.7F, 3), warp.Fbm(q * 0.7F + 31.0F, 3), 0.0F};
        glm::vec3 color{0.0F};
        switch (recipe.style) {
            case Style::Terran:
            case Style::Ocean: {
                // Ocean worlds are lowered by 0.15 so that more of them falls in the water
                // colours: a raw height of 0.4 becomes 0.25, still below the sand knot at 0.3.
                const float h = noise.Fbm(q + w * 0.8F, 6) + (recipe.style == Style::Ocean ? -0.15F : 0.0F);
                color = Ramp(recipe.ramp, h);
                // 0 at the equator and 1 at a pole, with some noise so the ice edge is ragged.
                // Without the noise, ice begins at 0.86 * 90, about 77 degrees, and is complete
                // near 83.
                const float polar = std::abs(lat) / (kPi * 0.5F) + noise.Sample(q * 3.0F) * 0.08F;
                if (polar > 0.86F) {
                    color = glm::mix(color, Rgb(240, 245, 255), glm::smoothstep(0.86F, 0.92F, polar));
                }
                break;
            }
            case Style::Desert: {
                const float h = noise.Fbm(q + w * 0.5F, 5);
                // Stripes along the planet's axis: p.y * 30 runs from -30 to 30 radians, about
                // nine and a half waves from pole to pole. The noise bends them so they do not
                // follow the latitude exactly.
                const float dunes = std::sin((p.y * 30.0F + noise.Sample(q * 2.0F) * 4.0F)) * 0.08F;
                color = Ramp(recipe.ramp, h + dunes);
                break;
            }
            case Style::Gas: {
                // Tripling y squeezes the turbulence along the axis, which leaves streaks that lie
                // along the bands.
                const float turb = noise.Fbm(q * glm::vec3(1.0F, 3.0F, 1.0F) + w, 5);
                // Latitude alone sweeps about 28 radians, or four and a half waves from pole to
                // pole; the turbulence shifts the phase and makes the band edges wavy.
                const float band = std::sin(lat * 9.0F + turb * 2.2F);
                color = Ramp(recipe.ramp, band * 0.8F + turb * 0.3F);
                break;
            }
            case Style::Lava:
            case Style::Crystal: {
                const float ridge = noise.Ridged(q + w * 0.6F, 5);
                const float base = noise.Fbm(q * 0.8F, 4) * 0.15F;
                // Both styles that come here have ramps from 0 to 1, so the sum is held to that
                // range.
                color = Ramp(recipe.ramp, glm::clamp(ridge + base, 0.0F, 1.0F));
                break;
            }
            case Style::Ice: {
                const float h = noise.Fbm(q + w * 0.5F, 5);
                const float cracks = noise.Ridged(q * 1.5F, 4);
                // Strong ridges darken the ice by up to 35 percent: from 0.95 upward the colour is
                // multiplied by 0.65, below 0.75 it is unchanged.
                color = Ramp(recipe.ramp, h) * (1.0F - glm::smoothstep(0.75F, 0.95F, cracks) * 0.35F);
                break;
            }
            case Style::Toxic: {
                // The strongest warp of all the styles, which pulls the pattern into swirls.
                const float swirl = noise.Fbm(q + w * 1.6F, 6);
                color = Ramp(recipe.ramp, swirl);
                break;
            }
        }
        return glm::vec4(color, 1.0F);
    });
}

// Places random craters first, then shades each texel from noise plus the craters near it. The
// index picks the tint, the crater count and the noise frequency.
RgbaImage Grey(int index, uint32_t seed) {
    const GradientNoise noise(seed);
    SmallRandom random(seed);
    static const std::array<glm::vec3, 5> kTints = {
        Rgb(200, 200, 205), Rgb(210, 200, 185), Rgb(185, 190, 200), Rgb(205, 195, 195), Rgb(190, 190, 180)};
    const glm::vec3 tint = kTints[index % kTints.size()];
    struct Crater {
        glm::vec3 center;
        float radius;  // chord length on the unit sphere
    };
    std::vector<Crater> craters;
    // From 40 craters at index 0 to 94 at index 9. Every texel tests each crater, so this number
    // directly drives the cost of the picture.
    const int count = 40 + index * 6;
    for (int i = 0; i < count; ++i) {
        // Braces make the three draws happen left to right, so x, y and z take them in a set
        // order.
        glm::vec3 c{random.Range(-1, 1), random.Range(-1, 1), random.Range(-1, 1)};
        // A vector near zero has no usable direction and normalizing it could divide by zero, so a
        // fixed direction stands in.
        if (glm::length(c) < 0.1F) {
            c = {1.0F, 0.0F, 0.0F};
        }
        const float size = random.Unit();
        // Squaring favours small craters: a size of 0.5 gives a radius of 0.08, while 1.0 gives
        // 0.23.
        craters.push_back({glm::normalize(c), 0.03F + size * size * 0.2F});
    }
    const float frequency = 2.5F + static_cast<float>(index % 3);
    return PaintSphere([&](glm::vec3 p, float /*lat*/) {
        float shade = 0.55F + noise.Fbm(p * frequency, 6) * 0.22F;
        for (const Crater& crater : craters) {
            // Distance in crater radii, so 1 is the rim whatever the crater's size.
            const float d = glm::length(p - crater.center) / crater.radius;
            // Past 1.25 radii the rim term is below 0.12 * exp(-3.75), about 0.003, so skipping
            // the rest saves work without a visible edge.
            if (d < 1.25F) {
                if (d < 1.0F) {
                    // Deepest at the centre, 0.16, and zero at the rim, so the bowl meets the
                    // ground without a step. Overlapping craters add up.
                    shade -= (1.0F - d * d) * 0.16F;  // the bowl
                }
                shade += std::exp(-(d - 1.0F) * (d - 1.0F) * 60.0F) * 0.12F;  // the bright rim
            }
        }
        return glm::vec4(tint * shade, 1.0F);
    });
}

// Makes a black and white pattern whose scale, coverage and layout all follow from the index.
RgbaImage Mask(int index, uint32_t seed) {
    const GradientNoise noise(seed);
    const float frequency = 1.2F + static_cast<float>(index) * 0.45F;
    // Indices 0, 1, 2 give -0.12, 0, 0.12 and then repeat; a higher bias means more white. In a
    // banded mask it only shifts the bands.
    const float bias = (index % 3 - 1) * 0.12F;
    // True for indices 3 and 7.
    const bool banded = index % 4 == 3;
    return PaintSphere([&](glm::vec3 p, float lat) {
        float v = noise.Fbm(p * frequency, 5) + bias;
        if (banded) {
            v = std::sin(lat * 6.0F + v * 3.0F) * 0.5F;
        }
        // A soft threshold around zero: -0.1 and below is black, 0 is mid grey, 0.1 and above is
        // white.
        const float m = glm::smoothstep(-0.1F, 0.1F, v);
        return glm::vec4(m, m, m, 1.0F);
    });
}

// Paints foliage colour with the tree cover in alpha, so bare ground stays transparent. The index
// must be below kTrees, the size of the colour table.
RgbaImage Trees(int index, uint32_t seed) {
    const GradientNoise noise(seed);
    static const std::array<std::array<glm::vec3, 2>, GeneratedTextureCounts::kTrees> kColors = {{
        {Rgb(25, 90, 30), Rgb(90, 170, 60)},
        {Rgb(120, 50, 10), Rgb(230, 140, 40)},
        {Rgb(20, 60, 110), Rgb(60, 180, 220)},
        {Rgb(130, 30, 90), Rgb(240, 120, 200)},
        {Rgb(15, 50, 35), Rgb(40, 110, 70)},
        {Rgb(110, 110, 10), Rgb(230, 220, 60)},
    }};
    const auto& colors = kColors[index];
    return PaintSphere([&](glm::vec3 p, float lat) {
        // Forest thins out away from the equator, by up to about 0.39 at the poles.
        const float forest = noise.Fbm(p * 2.6F, 5) - std::abs(lat) * 0.25F;
        const float cover = glm::smoothstep(0.05F, 0.2F, forest);
        const float canopy = noise.Sample(p * 60.0F) * 0.5F + 0.5F;
        // Multiplying by cover keeps trees out of bare land, while the canopy term opens small
        // gaps inside the forest. At full cover the canopy needs only 0.25 to be opaque (0.25 +
        // 0.3 = 0.55).
        const float alpha = cover * glm::smoothstep(0.25F, 0.55F, canopy + cover * 0.3F);
        return glm::vec4(glm::mix(colors[0], colors[1], canopy), alpha);
    });
}

// A soft round spot added onto the picture.
void Splat(RgbaImage& image, float cx, float cy, float radius, glm::vec3 color, float strength) {
    // The spot has fallen to 1/e at `radius` and to about 0.0001 at three radii, where it is cut
    // off. A radius of 0.6 gives r = 2, a block of 5 by 5 texels.
    const int r = static_cast<int>(std::ceil(radius * 3.0F));
    for (int y = static_cast<int>(cy) - r; y <= static_cast<int>(cy) + r; ++y) {
        for (int x = static_cast<int>(cx) - r; x <= static_cast<int>(cx) + r; ++x) {
            // Spots near a border, and the arms of the large stars, may reach outside the picture;
            // only the part inside is drawn.
            if (x < 0 || y < 0 || x >= image.width || y >= image.height) {
                continue;
            }
            const float dx = static_cast<float>(x) + 0.5F - cx;
            const float dy = static_cast<float>(y) + 0.5F - cy;
            const float g = std::exp(-(dx * dx + dy * dy) / (radius * radius)) * strength;
            glm::vec4 c = image.Get(x, y);
            // Overlapping light adds up and stops at white. Alpha is forced to 1, so this suits
            // opaque pictures only.
            c = glm::vec4(glm::min(glm::vec3(c) + color * g, glm::vec3(1.0F)), 1.0F);
            image.Set(x, y, c);
        }
    }
}

// Layers a sky gradient, a nebula and three sizes of star. Only the nebula grid is threaded: spots
// read and rewrite texels that may overlap, and the stars share one random stream, so both stay on
// this thread.
RgbaImage Background(uint32_t seed) {
    const GradientNoise noise(seed);
    const GradientNoise hue(seed + 7);
    SmallRandom random(seed);
    // The nebula is smooth, so it is worked out on a coarse grid and blended up.
    constexpr int kStep = 4;
    // Blending reads the next cell as well: the last column, 719, falls in cell 179 and reads 180,
    // so 180 cells would be too few.
    const int gw = kBackgroundWidth / kStep + 2;
    const int gh = kBackgroundHeight / kStep + 2;
    std::vector<glm::vec3> grid(static_cast<size_t>(gw) * gh);
    ParallelRows(gh, [&](int first, int last) {
        for (int gy = first; gy < last; ++gy) {
            for (int gx = 0; gx < gw; ++gx) {
                // Grid positions are turned back into pixels before scaling, so changing kStep
                // changes the precision of the nebula but not its shape.
                const glm::vec3 p{gx * kStep / 260.0F, gy * kStep / 260.0F, 0.5F};
                // Noise below -0.1 gives no density at all, which leaves patches of plain sky.
                const float density = glm::smoothstep(-0.1F, 0.7F, noise.Fbm(p, 6));
                const float mix = glm::smoothstep(-0.4F, 0.4F, hue.Fbm(p * 0.7F, 3));
                const glm::vec3 tone = glm::mix(Rgb(120, 40, 170), Rgb(30, 110, 170), mix);
                grid[static_cast<size_t>(gy) * gw + gx] = tone * density * 0.55F;
            }
        }
    });
    RgbaImage image(kBackgroundWidth, kBackgroundHeight);
    for (int y = 0; y < kBackgroundHeight; ++y) {
        // Splits the row into a grid cell and a fraction: y = 6 gives 1.5, so cell 1 and halfway
        // to cell 2.
        const float fy = static_cast<float>(y) / kStep;
        const int gy = static_cast<int>(fy);
        const float ty = fy - static_cast<float>(gy);
        const glm::vec3 sky =
            glm::mix(Rgb(6, 8, 24), Rgb(14, 6, 26), static_cast<float>(y) / kBackgroundHeight);
        for (int x = 0; x < kBackgroundWidth; ++x) {
            const float fx = static_cast<float>(x) / kStep;
            const int gx = static_cast<int>(fx);
            const float tx = fx - static_cast<float>(gx);
            const auto at = [&](int ix, int iy) { return grid[static_cast<size_t>(iy) * gw + ix]; };
            const glm::vec3 neb = glm::mix(glm::mix(at(gx, gy), at(gx + 1, gy), tx),
                                           glm::mix(at(gx, gy + 1), at(gx + 1, gy + 1), tx), ty);
            image.Set(x, y, glm::vec4(sky + neb, 1.0F));
        }
    }
    const auto star_color = [&random]() {
        // One draw per star: below 0.2 is warm, from there to 0.45 bluish, the rest white.
        const float t = random.Unit();
        return t < 0.2F ? Rgb(255, 220, 180) : (t < 0.45F ? Rgb(180, 200, 255) : Rgb(255, 255, 255));
    };
    // Faint stars. Squaring the brightness keeps most of them dim: 0.5 gives a strength of about
    // 0.44, 1.0 gives the full 1.0.
    for (int i = 0; i < 1600; ++i) {
        const float brightness = random.Unit();
        Splat(image, random.Range(0, kBackgroundWidth), random.Range(0, kBackgroundHeight), 0.6F,
              star_color(), 0.25F + brightness * brightness * 0.75F);
    }
    for (int i = 0; i < 90; ++i) {
        Splat(image, random.Range(0, kBackgroundWidth), random.Range(0, kBackgroundHeight),
              random.Range(1.0F, 2.0F), star_color(), 0.9F);
    }
    for (int i = 0; i < 10; ++i) {
        // Position and colour are drawn once and kept, because all 54 spots of one large star
        // share them.
        const float cx = random.Range(0, kBackgroundWidth);
        const float cy = random.Range(0, kBackgroundHeight);
        const glm::vec3 color = star_color();
        Splat(image, cx, cy, 2.5F, color, 1.0F);
        Splat(image, cx, cy, 8.0F, color, 0.18F);
        // Starts at 1 so the four arms do not pile up on the centre. The strength falls from about
        // 0.46 to 0.04 at the tips.
        for (int k = 1; k < 14; ++k) {  // a small cross of light
            const float fade = 0.5F * (1.0F - static_cast<float>(k) / 14.0F);
            Splat(image, cx + static_cast<float>(k), cy, 0.7F, color, fade);
            Splat(image, cx - static_cast<float>(k), cy, 0.7F, color, fade);
            Splat(image, cx, cy + static_cast<float>(k), 0.7F, color, fade);
            Splat(image, cx, cy - static_cast<float>(k), 0.7F, color, fade);
        }
    }
    return image;
}

// Bilinear sample of a planet picture at longitude `lon` (radians, wrapping) and latitude `lat`.
glm::vec3 SampleSphere(const RgbaImage& surface, float lon, float lat) {
    // Undoes the longitude mapping of PaintRows, including the half texel. Longitude 0 gives u =
    // -0.5, halfway between the last column and the first, which is why the columns must wrap.
    const float u = lon / (2.0F * kPi) * static_cast<float>(surface.width) - 0.5F;
    // Rows do not wrap: beyond the centre of the first or last row, the nearest row is used as it
    // is.
    const float v = std::clamp((0.5F - lat / kPi) * static_cast<float>(surface.height) - 0.5F, 0.0F,
                               static_cast<float>(surface.height - 1));
    const float fu = std::floor(u);
    const float fv = std::floor(v);
    const float tu = u - fu;
    const float tv = v - fv;
    // In C++ the remainder of a negative number is negative, so the width is added before the
    // second remainder: -1 becomes 511 on a 512 wide picture.
    const auto wrap = [&](int x) { return ((x % surface.width) + surface.width) % surface.width; };
    const int x0 = wrap(static_cast<int>(fu));
    const int x1 = wrap(static_cast<int>(fu) + 1);
    const int y0 = static_cast<int>(fv);
    const int y1 = std::min(y0 + 1, surface.height - 1);
    const auto at = [&](int x, int y) { return glm::vec3(surface.Get(x, y)); };
    return glm::mix(glm::mix(at(x0, y0), at(x1, y0), tu), glm::mix(at(x0, y1), at(x1, y1), tu), tv);
}

// The loading screen's picture: a ringed, sunlit planet on a transparent square. The planet wears the first
// surface, turned and tilted; the ring's near half passes in front of it, its far half behind.
RgbaImage LoadingArt(uint32_t seed) {
    // The ring reaches 1.85 * 200 = 370 pixels from the centre and half the square is 384, so
    // raising kRadius or kRingOuter soon cuts the ring off.
    constexpr int kSize = 768;
    constexpr float kRadius = 200.0F;    // planet, pixels
    constexpr float kGlow = 0.14F;       // atmosphere beyond the limb, share of the radius
    constexpr float kRingInner = 1.35F;  // share of the radius
    constexpr float kRingOuter = 1.85F;
    constexpr float kRingFlatness = 0.26F;               // minor over major axis of the ring's ellipse
    constexpr float kRingAngle = -16.0F * kPi / 180.0F;  // the ring rises to the right
    constexpr float kTilt = 22.0F * kPi / 180.0F;        // the planet's axis against the screen's
    // Uses recipe 0, but with this picture's own seed and not that of "planet/tex/0". It is
    // finished before the threads below start, and they only read it.
    const RgbaImage surface = Surface(0, seed);
    const GradientNoise bands(seed ^ 0x2c1b3c6dU);
    const glm::vec3 light = glm::normalize(glm::vec3(-0.55F, -0.45F, 0.70F));  // x right, y down, z out
    const glm::vec3 ring_color = Rgb(226, 205, 168);
    const glm::vec3 air = Rgb(110, 180, 255);
    const float cos_ring = std::cos(kRingAngle);
    const float sin_ring = std::sin(kRingAngle);
    const float cos_tilt = std::cos(kTilt);
    const float sin_tilt = std::sin(kTilt);
    RgbaImage image(kSize, kSize);
    ParallelRows(kSize, [&](int first, int last) {
        for (int y = first; y < last; ++y) {
            for (int x = 0; x < kSize; ++x) {
                // Measured from the centre in planet radii, so the planet's edge lies at 1.
                const float dx = (static_cast<float>(x) + 0.5F - kSize * 0.5F) / kRadius;
                const float dy = (static_cast<float>(y) + 0.5F - kSize * 0.5F) / kRadius;
                const float d2 = dx * dx + dy * dy;
                // The ring in its own frame: u along it, v across (positive: the near half, below).
                const float u = dx * cos_ring + dy * sin_ring;
                const float v = -dx * sin_ring + dy * cos_ring;
                // Stretches the ellipse back to a circle, giving the distance within the ring's
                // plane. A point 0.39 straight across the ring has r = 0.39 / 0.26 = 1.5, so it is
                // on the ring although it lies over the planet's disc.
                const float r = std::sqrt(u * u + (v / kRingFlatness) * (v / kRingFlatness));
                glm::vec4 ring{0.0F};
                if (r > kRingInner && r < kRingOuter) {
                    const float edge = glm::smoothstep(kRingInner, kRingInner + 0.03F, r) *
                                       (1.0F - glm::smoothstep(kRingOuter - 0.05F, kRingOuter, r));
                    // A narrow division in the ring: at r = 1.62 the opacity drops to 15 percent
                    // and is back to full 0.025 to either side.
                    const float gap =
                        1.0F - 0.85F * (1.0F - glm::smoothstep(0.0F, 0.025F, std::abs(r - 1.62F)));
                    // The noise varies with r alone, so its stripes run around the ring as closed
                    // bands.
                    const float stripes = 0.6F + 0.4F * bands.Fbm(glm::vec3(r * 9.0F, 0.5F, 0.5F), 3);
                    const float shade = v < 0.0F ? 0.75F : 1.0F;  // the far half lies in the planet's shade
                    ring =
                        glm::vec4(ring_color * shade * (0.85F + 0.3F * stripes), 0.9F * edge * gap * stripes);
                }
                glm::vec4 color{0.0F};
                if (d2 < 1.0F) {
                    // The point on the unit sphere facing the viewer, which is also its surface
                    // normal. The test above keeps the square root's argument positive.
                    const glm::vec3 n{dx, dy, std::sqrt(1.0F - d2)};
                    // To the picture's frame (y up), tilted about the view axis.
                    const glm::vec3 w{n.x * cos_tilt + n.y * sin_tilt, n.x * sin_tilt - n.y * cos_tilt, n.z};
                    // Rounding can carry w.y just past 1, where asin would return NaN.
                    const float lat = std::asin(std::clamp(w.y, -1.0F, 1.0F));
                    // atan2 returns -pi to pi; adding pi gives 0 to 2 pi and turns the map by half
                    // a revolution.
                    const float lon = std::atan2(w.z, w.x) + kPi;
                    const glm::vec3 ground = SampleSphere(surface, lon, lat);
                    // Lighting uses the untilted normal n, so kTilt turns the map without moving
                    // the light.
                    const float diffuse = std::max(glm::dot(n, light), 0.0F);
                    // Grows steeply towards the edge: 0 at the centre, 0.125 where n.z is 0.5, and
                    // 1 at the limb.
                    const float rim = std::pow(1.0F - n.z, 3.0F);
                    glm::vec3 lit = ground * (0.06F + 1.05F * diffuse) + air * rim * (0.15F + 0.6F * diffuse);
                    // A highlight where the reflected light points at the viewer. Multiplying it
                    // by diffuse below keeps it off the unlit side.
                    const float specular =
                        std::pow(std::max(glm::dot(glm::reflect(-light, n), {0, 0, 1}), 0.0F), 24.0F);
                    lit += glm::vec3(0.25F) * specular * diffuse;
                    // A soft limb instead of a jagged one.
                    const float limb = 1.0F - glm::smoothstep(1.0F - 2.0F / kRadius, 1.0F, std::sqrt(d2));
                    color = glm::vec4(glm::min(lit, glm::vec3(1.0F)), limb);
                }
                const float d = std::sqrt(d2);
                // The glow begins where the limb starts to fade, so no transparent line shows
                // between body and air. This also keeps d well above zero for the division below.
                if (d > 1.0F - 2.0F / kRadius && d < 1.0F + kGlow) {
                    const float fade = 1.0F - (d - 1.0F) / kGlow;
                    const float sunward = 0.35F + 0.65F * std::max(0.0F, -(dx * light.x + dy * light.y) / d);
                    const glm::vec4 glow{air, 0.75F * fade * fade * sunward};
                    // The glow lies behind the planet's body.
                    const float a = color.a + glow.a * (1.0F - color.a);
                    if (a > 0.0F) {
                        // Colours are stored without alpha multiplied in, so the weighted sum is
                        // divided by the total alpha; the check above avoids 0 / 0.
                        color =
                            glm::vec4((glm::vec3(color) * color.a + air * glow.a * (1.0F - color.a)) / a, a);
                    }
                }
                // Decides the layer order per pixel. Off the ring its alpha is 0, so the planet
                // and glow come through unchanged in either order.
                const bool near_half = v > 0.0F;
                const glm::vec4 over = near_half ? ring : color;
                const glm::vec4 under = near_half ? color : ring;
                // A ring alpha of 0.9 over the opaque planet gives a = 0.9 + 1 * 0.1 = 1, with
                // nine tenths of the colour from the ring.
                const float a = over.a + under.a * (1.0F - over.a);
                glm::vec4 out{0.0F};
                if (a > 0.0F) {
                    out = glm::vec4(
                        (glm::vec3(over) * over.a + glm::vec3(under) * under.a * (1.0F - over.a)) / a, a);
                }
                image.Set(x, y, out);
            }
        }
    });
    return image;
}

// The index after `prefix`, or -1.
int IndexAfter(std::string_view name, std::string_view prefix) {
    if (!name.starts_with(prefix)) {
        return -1;
    }
    const std::string_view digits = name.substr(prefix.size());
    int index = -1;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
    // The whole rest of the name must be one number: "planet/tex/3x", an empty rest and a value
    // too large for int are all refused. A negative number does parse, and the callers drop it
    // with their i >= 0 test.
    if (error != std::errc() || end != digits.data() + digits.size() || digits.empty()) {
        return -1;
    }
    return index;
}

}  // namespace

bool IsGeneratedTextureName(std::string_view name) {
    // Only the prefix is tested, so "planet/tex/99" passes here while GenerateTexture returns
    // nothing for it. A new family has to be added in both functions.
    return name == "bg/stars" || name == "art/loading" || name.starts_with("planet/tex/") ||
           name.starts_with("planet/grey/") || name.starts_with("planet/mask/") ||
           name.starts_with("planet/trees/");
}

std::optional<RgbaImage> GenerateTexture(std::string_view name) {
    // The seed covers the family as well as the number, and the exact spelling too:
    // "planet/tex/07" parses as index 7 but is hashed as a different text from "planet/tex/7".
    const uint32_t seed = HashText(name.data(), name.size());
    if (name == "bg/stars") {
        return Background(seed);
    }
    if (name == "art/loading") {
        return LoadingArt(seed);
    }
    // The upper bound protects the painters, which index their tables without a check of their
    // own.
    if (const int i = IndexAfter(name, "planet/tex/"); i >= 0 && i < GeneratedTextureCounts::kSurfaces) {
        return Surface(i, seed);
    }
    if (const int i = IndexAfter(name, "planet/grey/"); i >= 0 && i < GeneratedTextureCounts::kGrey) {
        return Grey(i, seed);
    }
    if (const int i = IndexAfter(name, "planet/mask/"); i >= 0 && i < GeneratedTextureCounts::kMasks) {
        return Mask(i, seed);
    }
    if (const int i = IndexAfter(name, "planet/trees/"); i >= 0 && i < GeneratedTextureCounts::kTrees) {
        return Trees(i, seed);
    }
    return std::nullopt;
}

}  // namespace engine
