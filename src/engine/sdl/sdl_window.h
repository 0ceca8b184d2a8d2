// The desktop window: a resizable portrait SDL window with a GL context, vsync, fullscreen and screen
// metrics.
#pragma once

#include <memory>
#include <string>

#include <SDL.h>
#include <glm/vec2.hpp>

namespace engine {

struct WindowOptions {
    std::string title = "Starhold";
    glm::ivec2 size_pt{540, 960};  // window size in screen points; the drawable is larger on high-DPI screens
};

// Which GL the context speaks; shaders pick their #version line by it.
enum class GlApi {
    Core33,  // desktop OpenGL 3.3 core profile
    Gles30,  // OpenGL ES 3.0 (tried when no 3.3 core context can be made)
};

// What the swap waits for, as set from the "vsync" preference.
enum class VsyncMode {
    Off,          // no wait (or the driver refused every interval)
    Adaptive,     // waits for the display unless the frame is late (late frames tear instead of stalling)
    On,           // always waits for the display
    EverySecond,  // waits for every second vertical blank (half the display rate)
};

// Owns the SDL video subsystem reference, the window and its GL context (current on the creating thread).
class SdlWindow {
  public:
    // Starts SDL's video subsystem and opens the window; null with a message when there is no display or
    // no GL context of either kind can be made.
    static std::unique_ptr<SdlWindow> Create(const WindowOptions& options, std::string& error);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    SDL_Window* Handle() const { return window_; }
    uint32_t Id() const { return SDL_GetWindowID(window_); }
    GlApi Api() const { return api_; }
    // The GL version text of the context ("4.5 (Core Profile) Mesa ...").
    const std::string& GlVersion() const { return gl_version_; }

    // Pixels of the GL drawable (what the viewport covers).
    glm::ivec2 DrawableSize() const;
    // Screen points of the window (what mouse coordinates are given in).
    glm::ivec2 WindowSize() const;
    // Drawable pixels per window point (2 on a typical high-DPI screen).
    glm::vec2 PixelsPerPoint() const;
    // Sets platform::Screen() from the drawable: the whole drawable is safe on a desktop.
    void UpdateScreenMetrics() const;

    bool IsFullscreen() const;
    // Between a window and the whole desktop; the screen metrics follow with the resize event.
    void ToggleFullscreen();

    // `preference` as the game stores it: 1 every vertical blank (adaptive tried first), 2 every second one,
    // 0 off. Returns what the driver accepted; a driver without interval 2 gets interval 1, and the frame
    // pacer then keeps half the display rate itself.
    VsyncMode SetVsync(int preference);
    VsyncMode Vsync() const { return vsync_; }
    // Refresh rate of the window's display, 60 when SDL does not know it.
    double DisplayHz() const;

    void Swap() { SDL_GL_SwapWindow(window_); }

  private:
    SdlWindow() = default;

    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    GlApi api_ = GlApi::Core33;
    std::string gl_version_;
    VsyncMode vsync_ = VsyncMode::Off;
};

const char* GlApiName(GlApi api);
const char* VsyncModeName(VsyncMode mode);

}  // namespace engine
