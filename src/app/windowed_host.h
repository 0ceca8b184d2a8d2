// The windowed game's host: the SDL window, its event pump, the renderer, sound and the frame pacing.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/engine.h"
#include "engine/sdl/frame_pacer.h"
#include "engine/sdl/gl_clear_frame.h"
#include "engine/sdl/sdl_event_pump.h"
#include "engine/sdl/sdl_window.h"

namespace app {

class FrameDrawer;

// Open() makes the window; Attach() hands it the engine once the engine has its services. From then on every
// engine frame draws what changed (while someone can see the window) and swaps, takes the window's events for
// the next frame and waits for the display; while the picture stands still it waits about a twentieth of a
// second (input ends the wait at once), and about a tenth while the window is idle. Left alone for a couple
// of seconds, the game draws at most ten frames a second.
class WindowedHost {
  public:
    // Null with the reason when there is no display or no GL context.
    static std::unique_ptr<WindowedHost> Open(const engine::WindowOptions& options, std::string& error);
    // Where the windowed game keeps its files (SDL's per-user folder for the game); empty when unknown.
    static std::filesystem::path DataDir();
    ~WindowedHost();
    WindowedHost(const WindowedHost&) = delete;
    WindowedHost& operator=(const WindowedHost&) = delete;

    // Sets vsync from the "vsync" preference (1 by default), opens the sound, makes the renderer (the cache
    // folder keeps generated art between runs) and installs the frame hook. A renderer or sound device that
    // cannot be had is logged and the game runs without it. The engine must be gone before the host.
    void Attach(engine::Engine& engine, const std::filesystem::path& assets_dir,
                const std::filesystem::path& cache_dir);

    // Runs one engine frame and returns what it drew; false with a message when no frame was drawn.
    bool GrabFrame(engine::CapturedFrame& frame, std::string& error);

    // Queues a window event in SDL as the desktop would (focus-lost, focus-gained, minimise, restore, close,
    // or "resize WxH", a new size in points); an error message for an unknown name or a bad size, else empty.
    std::string PushWindowEvent(std::string_view name) const;

    engine::SdlWindow& Window() { return *window_; }
    engine::SdlEventPump* Pump() { return pump_.get(); }

  private:
    WindowedHost() = default;
    void Frame();
    std::string Resize(std::string_view size_text) const;

    std::unique_ptr<engine::SdlWindow> window_;
    std::unique_ptr<FrameDrawer> drawer_;
    std::unique_ptr<engine::SdlEventPump> pump_;
    std::unique_ptr<engine::FramePacer> pacer_;
    engine::Engine* engine_ = nullptr;
    engine::FramePacer::Clock::time_point frame_start_{};
    uint64_t drawn_exposures_ = 0;  // the window's exposures the last frame drawn had seen
    glm::ivec2 drawn_size_{0};
    bool capture_requested_ = false;
    std::optional<engine::CapturedFrame> capture_;
};

}  // namespace app
