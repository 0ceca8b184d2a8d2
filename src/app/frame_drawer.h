// Draws a frame of the windowed game when it changed: the scene through the GL renderer, or a plain clear
// without one.
#pragma once

#include <filesystem>
#include <memory>

#include <glm/vec2.hpp>

#include "engine/core/engine.h"
#include "engine/sdl/gl_clear_frame.h"

namespace engine {
class GlRenderer;
}

namespace app {

class FrameDrawer {
  public:
    // Needs the window's GL context current. A renderer that cannot start is logged as an error and the
    // frames are cleared to the loading screen's colour instead, so the game still runs.
    FrameDrawer(engine::Engine& engine, const std::filesystem::path& assets_dir,
                const std::filesystem::path& cache_dir);
    ~FrameDrawer();
    FrameDrawer(const FrameDrawer&) = delete;
    FrameDrawer& operator=(const FrameDrawer&) = delete;

    bool HasRenderer() const { return renderer_ != nullptr; }
    // Draws the frame; unless `always`, a frame that would look as the one on screen is not drawn, one where
    // things only turn or drift slowly is drawn about seven times a second, and with `resting` (no input for
    // a while) no more than ten frames a second are drawn. True when it drew (the window is to be swapped).
    bool Draw(glm::ivec2 drawable_size, double frame_seconds, bool always, bool resting);
    // The frame drawn last, before the swap.
    engine::CapturedFrame ReadPixels(glm::ivec2 drawable_size) const;

  private:
    engine::Engine& engine_;
    std::unique_ptr<engine::GlRenderer> renderer_;
    engine::GlClearFrame clear_;
};

}  // namespace app
