// The window on the off-screen video driver: its size, the screen metrics, and the GL kinds it falls back on.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/sdl/sdl_window.h"
#include "platform/widgets.h"

namespace {

class Window : public testing::Test {
  protected:
    void SetUp() override { setenv("SDL_VIDEODRIVER", "offscreen", 1); }
    void TearDown() override { unsetenv("MESA_GL_VERSION_OVERRIDE"); }
};

TEST_F(Window, OpensAtTheAskedSizeWithACoreContextAndSetsTheScreen) {
    std::string error;
    const auto window = engine::SdlWindow::Create({"Starhold", {360, 640}}, error);
    ASSERT_NE(window, nullptr) << error;
    EXPECT_EQ(window->Api(), engine::GlApi::Core33) << window->GlVersion();
    EXPECT_EQ(window->DrawableSize(), glm::ivec2(360, 640));
    EXPECT_EQ(window->PixelsPerPoint(), glm::vec2(1.0F));
    EXPECT_EQ(platform::Screen().size_px, glm::vec2(360.0F, 640.0F));
    EXPECT_EQ(platform::Screen().safe_area_px, (platform::Rect{{0.0F, 0.0F}, {360.0F, 640.0F}}));
}

TEST_F(Window, FallsBackToGlesWhenNoCoreContextComes) {
    // Mesa then offers desktop GL 3.0 only, so the 3.3 core request fails.
    setenv("MESA_GL_VERSION_OVERRIDE", "3.0", 1);
    std::string error;
    const auto window = engine::SdlWindow::Create({}, error);
    ASSERT_NE(window, nullptr) << error;
    EXPECT_EQ(window->Api(), engine::GlApi::Gles30) << window->GlVersion();
}

TEST_F(Window, WithoutADisplayOpensNoInvisibleWindowUnasked) {
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    std::string error;
    const auto window = engine::SdlWindow::Create({}, error);
    if (window != nullptr) {  // a machine with a console SDL can draw on
        EXPECT_STRNE(SDL_GetCurrentVideoDriver(), "offscreen");
        EXPECT_STRNE(SDL_GetCurrentVideoDriver(), "dummy");
    } else {
        EXPECT_EQ(error.rfind("no display", 0), 0U) << error;
    }
}

}  // namespace
