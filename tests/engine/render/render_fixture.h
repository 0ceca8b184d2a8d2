// An offscreen GL context, a scene and a renderer for the renderer's tests, with pixel helpers.
#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/log/memory_log.h"
#include "engine/render/gl_renderer.h"
#include "engine/scene/scene_manager_impl.h"
#include "platform/render.h"
#include "platform/widgets.h"

namespace render_test {

constexpr int kWidth = 540;  // pixels: half a 1080 x 1920 phone
constexpr int kHeight = 960;

// The context is made once for the whole run (GL 3.3 core, or GLES 3.0 when that fails or the environment
// sets STARHOLD_RENDER_TEST_GLES); each test gets a fresh scene, log and renderer.
class RenderTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Draws one frame and reads it back; also written as <test name>.png in the working directory.
    engine::FrameImage Frame(double frame_seconds = 1.0 / 60.0, bool save = true);
    static glm::vec4 Pixel(const engine::FrameImage& image, int x, int y);  // channels 0..1, y down
    static bool Near(glm::vec4 a, glm::vec4 b, float tolerance = 0.04F);

    // Scene helpers.
    platform::Camera& AddCamera(glm::vec4 background, float orthographic_size = 1.0F);
    platform::Node& AddCanvas();
    // A node under `parent` with a rect at `min` (pixels, top-left) of `size`.
    platform::Node& AddBox(platform::Node& parent, const std::string& name, glm::vec2 min, glm::vec2 size);

    engine::MemoryLog log_;
    std::unique_ptr<engine::SceneManagerImpl> scenes_;
    std::unique_ptr<engine::GlRenderer> renderer_;
    engine::RenderOptions options_;
};

// Writes an image as PNG (test artefacts).
void SavePng(const engine::FrameImage& image, const std::string& file);

}  // namespace render_test
