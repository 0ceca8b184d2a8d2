// The windowed host's set-up and its per-frame hook: draw, swap, events, pacing.
#include "app/windowed_host.h"

#include <utility>

#include "app/app_options.h"
#include "app/frame_drawer.h"
#include "app/stop_signal.h"
#include "engine/audio/sdl_audio.h"

namespace app {

namespace {

// Without input for this long the game is left alone: it animates at a lower rate.
constexpr std::chrono::seconds kRestAfterInput{2};

std::string SizeText(glm::ivec2 size) {
    return std::to_string(size.x) + "x" + std::to_string(size.y);
}

}  // namespace

std::unique_ptr<WindowedHost> WindowedHost::Open(const engine::WindowOptions& options, std::string& error) {
    std::unique_ptr<engine::SdlWindow> window = engine::SdlWindow::Create(options, error);
    if (window == nullptr) {
        return nullptr;
    }
    std::unique_ptr<WindowedHost> host(new WindowedHost());
    host->window_ = std::move(window);
    return host;
}

std::filesystem::path WindowedHost::DataDir() {
    char* folder = SDL_GetPrefPath("starhold", "starhold");
    if (folder == nullptr) {
        return {};
    }
    std::filesystem::path path(folder);
    SDL_free(folder);
    return path;
}

WindowedHost::~WindowedHost() = default;

void WindowedHost::Attach(engine::Engine& engine, const std::filesystem::path& assets_dir,
                          const std::filesystem::path& cache_dir) {
    engine_ = &engine;
    const engine::VsyncMode vsync = window_->SetVsync(engine.Preferences()->GetInt("vsync", 1));
    engine.Log().Write(platform::LogLevel::Info, "window: " + SizeText(window_->WindowSize()) + " points, " +
                                                     SizeText(window_->DrawableSize()) + " pixels, " +
                                                     engine::GlApiName(window_->Api()) + " (" +
                                                     window_->GlVersion() + "), vsync " +
                                                     engine::VsyncModeName(vsync));
    engine.SetAudio(engine.Own(engine::OpenSdlAudio(assets_dir)));
    drawer_ = std::make_unique<FrameDrawer>(engine, assets_dir, cache_dir);
    pump_ = std::make_unique<engine::SdlEventPump>(engine, *window_);
    // Every second vertical blank: the pacer keeps half the display rate even where the driver cannot.
    const double pace_hz = window_->DisplayHz() / (vsync == engine::VsyncMode::EverySecond ? 2.0 : 1.0);
    pacer_ = std::make_unique<engine::FramePacer>(pace_hz, vsync != engine::VsyncMode::Off);
    // What opening the window announced (shown, focus) is the state the game starts in.
    pump_->Poll();
    frame_start_ = engine::FramePacer::Clock::now();
    engine.SetDrawHook([this] { Frame(); });
}

void WindowedHost::Frame() {
    using Clock = engine::FramePacer::Clock;
    if (TakeStopRequest()) {
        engine_->QueueAppEvent(platform::AppEvent::Quit);
    }
    bool swapped = false;
    if (capture_requested_ || engine::FramePacer::ShouldDraw(pump_->Activity())) {
        const glm::ivec2 drawable = window_->DrawableSize();
        // A capture, a new size or an exposed window needs the whole picture whether it changed or not.
        const uint64_t exposures = pump_->Activity().exposures;
        const bool always = capture_requested_ || exposures != drawn_exposures_ || drawable != drawn_size_;
        const bool resting = Clock::now() - pump_->Activity().input_at > kRestAfterInput;
        if (drawer_->Draw(drawable, engine_->Clock().DeltaTime(), always, resting)) {
            if (capture_requested_) {
                capture_ = drawer_->ReadPixels(drawable);
            }
            window_->Swap();
            swapped = true;
            drawn_exposures_ = exposures;
            drawn_size_ = drawable;
        }
        capture_requested_ = false;
    }
    // Events of this frame's end feed the next frame's input and application events.
    pump_->Poll();
    const Clock::time_point now = Clock::now();
    engine::FramePace pace = engine::FramePacer::PaceOf(pump_->Activity(), now, swapped);
    if (pace == engine::FramePace::Quiet && engine_->Http() != nullptr && engine_->Http()->HasPending()) {
        pace = engine::FramePace::Display;  // a reply is taken in at the next frame: soon, then
    }
    const Clock::time_point next = pacer_->NextFrameStart(frame_start_, now, pace, swapped);
    if (next > now) {
        // Input that comes meanwhile starts the next frame at once.
        pump_->WaitAndPoll(std::chrono::duration_cast<std::chrono::milliseconds>(next - now));
    }
    frame_start_ = Clock::now();
}

std::string WindowedHost::PushWindowEvent(std::string_view name) const {
    if (name.starts_with("resize")) {
        return Resize(name.substr(std::string_view("resize").size()));
    }
    static constexpr std::pair<std::string_view, SDL_WindowEventID> kEvents[] = {
        {"focus-lost", SDL_WINDOWEVENT_FOCUS_LOST}, {"focus-gained", SDL_WINDOWEVENT_FOCUS_GAINED},
        {"minimise", SDL_WINDOWEVENT_MINIMIZED},    {"restore", SDL_WINDOWEVENT_RESTORED},
        {"close", SDL_WINDOWEVENT_CLOSE},
    };
    for (const auto& [event_name, id] : kEvents) {
        if (event_name == name) {
            SDL_Event event{};
            event.type = SDL_WINDOWEVENT;
            event.window.windowID = window_->Id();
            event.window.event = static_cast<Uint8>(id);
            if (SDL_PushEvent(&event) != 1) {
                return std::string("window-event: SDL refused the event: ") + SDL_GetError();
            }
            return {};
        }
    }
    return "window-event needs focus-lost, focus-gained, minimise, restore, close or resize WxH, not '" +
           std::string(name) + "'";
}

std::string WindowedHost::Resize(std::string_view size_text) const {
    const std::string text(size_text.starts_with(' ') ? size_text.substr(1) : std::string_view());
    glm::ivec2 size{0};
    if (!ParseWindowSize(text, size.x, size.y)) {
        return "window-event resize needs WIDTHxHEIGHT in points (64 to 16384), not '" + text + "'";
    }
    // SDL queues the size change itself, as it would for a user's drag of the window's edge; the event
    // pump takes it at the end of the next frame and the screen metrics follow.
    SDL_SetWindowSize(window_->Handle(), size.x, size.y);
    return {};
}

bool WindowedHost::GrabFrame(engine::CapturedFrame& frame, std::string& error) {
    if (engine_ == nullptr) {
        error = "the window has no game attached";
        return false;
    }
    capture_requested_ = true;
    capture_.reset();
    const bool ran = engine_->Step();
    capture_requested_ = false;
    if (!ran || !capture_) {
        error = ran ? "the frame was not drawn" : "the game quit before the frame";
        return false;
    }
    frame = std::move(*capture_);
    capture_.reset();
    if (frame.width <= 0 || frame.height <= 0) {
        error = "the frame could not be read back";
        return false;
    }
    return true;
}

}  // namespace app
