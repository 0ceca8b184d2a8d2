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
    std::filesystem::path cache_dir;   // generated art cache; empty: none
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
    int meshes = 0;
    int batches = 0;     // draw calls of quads (interface, sprites, lines, particles)
    int draw_calls = 0;  // every draw call of the frame (meshes and quads)
    int particles = 0;
    int widgets = 0;
    uint64_t texts_rasterised = 0;  // texts SDL_ttf has drawn since the renderer was made
};

class GlRenderer {
  public:
    // Needs a current GL 3.3 core or GLES 3.0 context whose functions SDL_GL_GetProcAddress loads. Null and
    // `error` set when the context is unusable (missing functions, shader compile failure).
    static std::unique_ptr<GlRenderer> Create(const RenderOptions& options, std::string& error);
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Draws the active scene and the persistent objects: every Camera by depth (its clear, viewport and
    // culling mask), then every Canvas by sort order over it. `interface` (may be null) tells which control
    // is pressed so buttons show it. `frame_seconds` drives particles and small animations.
    void Draw(platform::SceneManager& scenes, const engine::InterfaceEvents* interface,
              glm::ivec2 drawable_size, double frame_seconds);
    // The last drawn frame (read back from the framebuffer: call before the buffers are swapped).
    FrameImage ReadPixels() const;
    const DrawStats& Stats() const;

  private:
    explicit GlRenderer(std::unique_ptr<RendererState> state);

    std::unique_ptr<RendererState> state_;
};

}  // namespace engine
