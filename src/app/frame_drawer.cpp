// The scene through the GL renderer, or a cleared frame when the renderer could not start.
#include "app/frame_drawer.h"

#include <string>

#include "engine/render/gl_renderer.h"

namespace app {

namespace {

// The loading screen's background, so a frame without a renderer looks like the start of the game.
constexpr glm::vec4 kClearColor{0.03F, 0.04F, 0.10F, 1.0F};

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

void FrameDrawer::Draw(glm::ivec2 drawable_size, double frame_seconds) {
    if (renderer_ != nullptr) {
        renderer_->Draw(engine_.Scenes(), &engine_.Interface(), drawable_size, frame_seconds);
        return;
    }
    clear_.Draw(drawable_size, kClearColor);
}

engine::CapturedFrame FrameDrawer::ReadPixels(glm::ivec2 drawable_size) const {
    if (renderer_ != nullptr) {
        engine::FrameImage image = renderer_->ReadPixels();
        return engine::CapturedFrame{image.width, image.height, std::move(image.rgba)};
    }
    return clear_.ReadPixels(drawable_size);
}

}  // namespace app
