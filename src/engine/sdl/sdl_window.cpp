// Opening the SDL window and its GL context (3.3 core, else ES 3.0), vsync, fullscreen, screen metrics.
#include "engine/sdl/sdl_window.h"

#include <array>
#include <cstring>

#include "platform/widgets.h"

namespace engine {

namespace {

// Opens a window with a GL context by trying the kinds listed below in order, then reports its
// sizes, swap interval and refresh rate. Create starts SDL's video subsystem before it makes the
// object, so from then on the destructor gives that reference back, even when no context could be
// made. The new context is current, which reading the version text and setting the swap interval
// depend on. Sizes are asked of SDL on each call; UpdateScreenMetrics copies the drawable size
// into the shared platform::Screen() and must run again after a resize.
struct GlAttempt {
    GlApi api;
    int profile;  // SDL_GLprofile
    int major;
    int minor;
};

constexpr std::array<GlAttempt, 2> kGlAttempts{{
    {GlApi::Core33, SDL_GL_CONTEXT_PROFILE_CORE, 3, 3},
    {GlApi::Gles30, SDL_GL_CONTEXT_PROFILE_ES, 3, 0},
}};

constexpr double kFallbackDisplayHz = 60.0;

// Must run before SDL_CreateWindow, because SDL uses these values when it makes the window and the
// context. The reset clears what an earlier attempt set.
void SetContextAttributes(const GlAttempt& attempt) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, attempt.profile);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, attempt.major);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, attempt.minor);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
}

std::string ReadGlVersion() {
    using GetStringFn = const unsigned char* (*)(unsigned int name);
    constexpr unsigned int kGlVersion = 0x1F02;  // GL_VERSION
    auto get_string = reinterpret_cast<GetStringFn>(SDL_GL_GetProcAddress("glGetString"));
    // Needs a current context. The text belongs to GL, so it is copied.
    const unsigned char* text = get_string != nullptr ? get_string(kGlVersion) : nullptr;
    return text != nullptr ? std::string(reinterpret_cast<const char*>(text)) : std::string("unknown");
}

// Without a display SDL settles on a driver that shows nothing; a game window there helps nobody unless the
// caller asked for it (tests and screenshots name it in SDL_VIDEODRIVER).
bool FellBackToInvisibleDriver() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || (std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0)) {
        return false;
    }
    const char* requested = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    // The hint can be a comma-separated list, hence a substring search: if "x11,offscreen" was
    // requested, ending up on offscreen counts as asked for.
    return requested == nullptr || std::strstr(requested, driver) == nullptr;
}

}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::Create(const WindowOptions& options, std::string& error) {
    // Touches reach the game as touch events; the mouse events SDL copies from them are dropped by the pump
    // (which == SDL_TOUCH_MOUSEID). The reverse copy, mouse to touch, stays off so a click counts once.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no display: ") + SDL_GetError();
        return nullptr;
    }
    if (FellBackToInvisibleDriver()) {
        error = std::string("no display: SDL found only its ") + SDL_GetCurrentVideoDriver() +
                " video driver (set SDL_VIDEODRIVER=offscreen to draw off-screen anyway)";
        // No SdlWindow exists yet to do this in its destructor.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    std::unique_ptr<SdlWindow> window(new SdlWindow());
    const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    std::string failures;
    for (const GlAttempt& attempt : kGlAttempts) {
        // The pixel format can depend on the kind of context, so each attempt gets a fresh window.
        SetContextAttributes(attempt);
        window->window_ =
            SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             options.size_pt.x, options.size_pt.y, flags);
        if (window->window_ == nullptr) {
            failures += std::string(GlApiName(attempt.api)) + ": " + SDL_GetError() + "; ";
            continue;
        }
        window->context_ = SDL_GL_CreateContext(window->window_);
        if (window->context_ != nullptr) {
            window->api_ = attempt.api;
            break;
        }
        failures += std::string(GlApiName(attempt.api)) + ": " + SDL_GetError() + "; ";
        SDL_DestroyWindow(window->window_);
        // Set to null so the destructor does not destroy the same window again if this was the
        // last attempt.
        window->window_ = nullptr;
    }
    if (window->context_ == nullptr) {
        // Each failed attempt appended "; ", so at least two characters are there to cut off the
        // end.
        error = "no GL context (" + failures.substr(0, failures.size() - 2) + ")";
        return nullptr;  // the destructor gives the video subsystem back
    }
    window->gl_version_ = ReadGlVersion();
    window->UpdateScreenMetrics();
    return window;
}

SdlWindow::~SdlWindow() {
    // The context goes before the window it was made for, and both before the video subsystem.
    if (context_ != nullptr) {
        SDL_GL_DeleteContext(context_);
    }
    if (window_ != nullptr) {
        SDL_DestroyWindow(window_);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

glm::ivec2 SdlWindow::DrawableSize() const {
    glm::ivec2 size{0};
    SDL_GL_GetDrawableSize(window_, &size.x, &size.y);
    return size;
}

glm::ivec2 SdlWindow::WindowSize() const {
    glm::ivec2 size{0};
    SDL_GetWindowSize(window_, &size.x, &size.y);
    return size;
}

glm::vec2 SdlWindow::PixelsPerPoint() const {
    const glm::ivec2 points = WindowSize();
    const glm::ivec2 pixels = DrawableSize();
    // Avoids dividing by zero and falls back to one pixel per point. Normally a 540 by 960 window
    // with a 1080 by 1920 drawable gives (2, 2).
    if (points.x <= 0 || points.y <= 0) {
        return glm::vec2(1.0F);
    }
    return glm::vec2(pixels) / glm::vec2(points);
}

void SdlWindow::UpdateScreenMetrics() const {
    const glm::vec2 size_px(DrawableSize());
    platform::ScreenMetrics& screen = platform::Screen();
    screen.size_px = size_px;
    screen.safe_area_px = platform::Rect{{0.0F, 0.0F}, size_px};
}

bool SdlWindow::IsFullscreen() const {
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

void SdlWindow::ToggleFullscreen() {
    // The desktop kind of fullscreen covers the screen without changing the display mode.
    SDL_SetWindowFullscreen(window_,
                            IsFullscreen() ? 0U : static_cast<Uint32>(SDL_WINDOW_FULLSCREEN_DESKTOP));
}

VsyncMode SdlWindow::SetVsync(int preference) {
    if (preference == 2) {
        if (SDL_GL_SetSwapInterval(2) == 0) {
            return vsync_ = VsyncMode::EverySecond;
        }
        // Here the two results differ on purpose: vsync_ says On because the swap waits for every
        // blank, while the return value tells the caller that half the rate is still wanted. On a
        // 60 Hz display the swap alone would allow 60 frames a second, not 30.
        if (SDL_GL_SetSwapInterval(1) == 0) {
            vsync_ = VsyncMode::On;
            return VsyncMode::EverySecond;
        }
    } else if (preference != 0) {
        // Reached for every preference except 0 and 2. Interval -1 asks for adaptive vsync; a
        // refusal falls back to plain interval 1.
        if (SDL_GL_SetSwapInterval(-1) == 0) {
            return vsync_ = VsyncMode::Adaptive;
        }
        if (SDL_GL_SetSwapInterval(1) == 0) {
            return vsync_ = VsyncMode::On;
        }
    }
    // Reached for preference 0 and also when each interval tried was refused.
    SDL_GL_SetSwapInterval(0);
    return vsync_ = VsyncMode::Off;
}

double SdlWindow::DisplayHz() const {
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(window_);
    // SDL reports a rate of 0 when it does not know it, so that counts as a failure too.
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) {
        return mode.refresh_rate;
    }
    return kFallbackDisplayHz;
}

const char* GlApiName(GlApi api) {
    return api == GlApi::Core33 ? "OpenGL 3.3 core" : "OpenGL ES 3.0";
}

const char* VsyncModeName(VsyncMode mode) {
    switch (mode) {
        case VsyncMode::Off:
            return "off";
        case VsyncMode::Adaptive:
            return "adaptive";
        case VsyncMode::On:
            return "on";
        case VsyncMode::EverySecond:
            return "every second vertical blank";
    }
    // Reached only by a value outside the enum; the switch has no default, so compilers can warn
    // when a new mode is not handled.
    return "off";
}

}  // namespace engine
