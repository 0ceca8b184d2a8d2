// The OpenGL renderer: draws the scene tree's cameras, meshes, lines, sprites, particles and interface.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/scene.h"

namespace engine {

class InterfaceEvents;
struct RendererState;

struct RenderOptions {
    std::filesystem::path assets_dir;  // holds sprites/catalog.json and image files named as textures
    // Generated art, the sprite pages and the driver's program binaries are kept here; empty: none.
    std::filesystem::path cache_dir;
    // Fonts; empty: Debian's DejaVu Sans Bold and Noto Color Emoji.
    std::filesystem::path font_path;
    std::filesystem::path emoji_font_path;
};

struct FrameImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // top row first
};

// Counts from the last Draw (benchmarks and tests).
struct DrawStats {
    int cameras = 0;
    int meshes = 0;      // meshes in a camera's view (drawn together where they share mesh and material)
    int batches = 0;     // draw calls of quads (interface, sprites, lines, particles)
    int draw_calls = 0;  // every draw call of the frame (meshes and quads)
    int quads = 0;
    double quad_pixels = 0.0;  // pixels the quads cover, overlaps counted again
    int particles = 0;
    int widgets = 0;
    bool drawn = false;             // false: the frame looked as the one on screen and was not drawn
    double drawn_share = 0.0;       // of the screen drawn again (1: all of it; less: only what changed)
    uint64_t texts_rasterised = 0;  // texts SDL_ttf has drawn since the renderer was made
    uint64_t stream_stores = 0;     // vertex buffer stores made since the renderer was made
    int programs_from_cache = 0;    // programs linked from the program cache's binaries
    uint64_t sprites_made = 0;      // catalogue pictures drawn rather than read from the sprite cache
};

enum class DrawMode {
    Always,       // every call draws
    WhenChanged,  // a frame that would look as the one drawn last is not drawn (nothing to swap)
};

struct DrawOptions {
    DrawMode mode = DrawMode::Always;
    // With WhenChanged: a frame that differs from the one on screen only by things moving slower than
    // kSlowMotionPxPerSecond is drawn at most this often (a slow turn needs no full frame rate).
    double slow_motion_interval_s = 0.0;
    // With WhenChanged: no frame is drawn sooner than this after the last (a game left alone animates at a
    // lower rate); 0: as soon as something changed.
    double min_interval_s = 0.0;
    double now_s = 0.0;  // a steady clock, seconds
};

class GlRenderer {
  public:
    static constexpr float kStillTolerancePx = 0.5F;        // moves under this are not drawn
    static constexpr float kSlowMotionPxPerSecond = 20.0F;  // slower moves may be drawn less often

    // Needs a current GL 3.3 core or GLES 3.0 context whose functions SDL_GL_GetProcAddress loads. Null and
    // `error` set when the context is unusable (missing functions, shader compile failure). Only what the
    // first frame's interface needs is made here; the other programs follow one a frame after it.
    static std::unique_ptr<GlRenderer> Create(const RenderOptions& options, std::string& error);
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Draws the active scene and the persistent objects: every Camera by depth (its clear, viewport and
    // culling mask), then every Canvas by sort order over it. `interface` (may be null) tells which control
    // is pressed so buttons show it. `frame_seconds` drives particles and small animations. Returns whether
    // it drew: with DrawMode::WhenChanged a frame that would differ from the last one drawn only by moves
    // under half a pixel is left out, slow moves are drawn at the options' interval, and a frame where little
    // changed draws only that part into the frame kept from the last one (then copied to the window).
    bool Draw(platform::SceneManager& scenes, const engine::InterfaceEvents* interface,
              glm::ivec2 drawable_size, double frame_seconds, const DrawOptions& options = {});
    // The last drawn frame (read back from the framebuffer: call before the buffers are swapped).
    FrameImage ReadPixels() const;
    const DrawStats& Stats() const;

  private:
    explicit GlRenderer(std::unique_ptr<RendererState> state);

    std::unique_ptr<RendererState> state_;
};

}  // namespace engine
