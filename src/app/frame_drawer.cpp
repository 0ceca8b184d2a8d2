// The scene through the GL renderer, or a cleared frame when the renderer could not start.
#include "app/frame_drawer.h"

#include <chrono>
#include <string>

#include "engine/render/gl_renderer.h"

namespace app {

namespace {

// The loading screen's background, so a frame without a renderer looks like the start of the game.
constexpr glm::vec4 kClearColor{0.03F, 0.04F, 0.10F, 1.0F};
// Slow turns and drifts are drawn this often; anything else that changes is drawn at once, but no more often
// than kRestingIntervalSeconds while the player leaves the game alone.
constexpr double kSlowMotionIntervalSeconds = 0.15;
constexpr double kRestingIntervalSeconds = 0.1;

double SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

FrameDrawer::FrameDrawer(engine::Engine& engine, const std::filesystem::path& assets_dir,
                         const std::filesystem::path& cache_dir)
    : engine_(engine) {
    std::string error;
    engine::RenderOptions options;
    options.assets_dir = assets_dir;
    options.cache_dir = cache_dir;
    renderer_ = engine::GlRenderer::Create(options, error);
    if (renderer_ == nullptr) {
        engine_.Log().Write(platform::LogLevel::Error,
                            "window: no renderer (" + error + "); frames are only cleared");
    }
}

FrameDrawer::~FrameDrawer() = default;

bool FrameDrawer::Draw(glm::ivec2 drawable_size, double frame_seconds, bool always, bool resting) {
    if (renderer_ != nullptr) {
        engine::DrawOptions options;
        options.mode = always ? engine::DrawMode::Always : engine::DrawMode::WhenChanged;
        options.slow_motion_interval_s = kSlowMotionIntervalSeconds;
        options.min_interval_s = resting ? kRestingIntervalSeconds : 0.0;
        options.now_s = SteadySeconds();
        return renderer_->Draw(engine_.Scenes(), &engine_.Interface(), drawable_size, frame_seconds, options);
    }
    clear_.Draw(drawable_size, kClearColor);
    return true;
}

engine::CapturedFrame FrameDrawer::ReadPixels(glm::ivec2 drawable_size) const {
    if (renderer_ != nullptr) {
        engine::FrameImage image = renderer_->ReadPixels();
        return engine::CapturedFrame{image.width, image.height, std::move(image.rgba)};
    }
    return clear_.ReadPixels(drawable_size);
}

}  // namespace app
