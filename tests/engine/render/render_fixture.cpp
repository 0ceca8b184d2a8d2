// The offscreen context (GL 3.3 core, else GLES 3.0) and the renderer fixture.
#include "render_fixture.h"

#include <cmath>
#include <cstdlib>

#include <SDL.h>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "platform/services.h"

namespace render_test {

namespace {

// Keeps one hidden window with a GL context for the whole run and gives each test a fresh scene
// and renderer on it. SharedContext makes the context on first use and keeps the outcome, so
// without one each test skips with the same stored reason. SetUp installs the log, sizes the
// screen, loads an empty scene and creates the renderer, in that order, and TearDown undoes it
// from the renderer back. Tests then draw with Frame and examine the result with Pixel and Near.
struct Context {
    SDL_Window* window = nullptr;
    SDL_GLContext gl = nullptr;
    std::string failure;
};

// The attributes come before the window because SDL uses them when it creates the window and the
// context. On failure both pointers are null again, so another version can be tried.
bool TryContext(Context& context, int major, int minor, int profile) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, profile);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, major);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, minor);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    context.window =
        SDL_CreateWindow("render test", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (context.window == nullptr) {
        // Appended, so that the skip message shows why each attempt failed.
        context.failure += std::string(" window: ") + SDL_GetError();
        return false;
    }
    context.gl = SDL_GL_CreateContext(context.window);
    if (context.gl == nullptr) {
        context.failure += std::string(" context: ") + SDL_GetError();
        // The next attempt makes its own window with other attributes, so this one must not stay
        // behind.
        SDL_DestroyWindow(context.window);
        context.window = nullptr;
        return false;
    }
    SDL_GL_MakeCurrent(context.window, context.gl);
    int got_profile = 0;
    // Asks which profile was really given. The property lands on the test that ran first, since
    // the context is made once.
    SDL_GL_GetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, &got_profile);
    ::testing::Test::RecordProperty("gl_context",
                                    got_profile == SDL_GL_CONTEXT_PROFILE_ES ? "GLES 3.0" : "GL 3.3 core");
    return true;
}

Context& SharedContext() {
    static Context context = [] {
        Context made;
        // Must be set before SDL_Init, which picks the video driver; the 1 replaces a value
        // already in the environment.
        SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);
        if (SDL_Init(SDL_INIT_VIDEO) != 0) {
            made.failure = std::string("SDL video did not start: ") + SDL_GetError();
            return made;
        }
        // With the variable set the desktop attempt is not made at all; otherwise GLES is tried
        // after that attempt fails. The second result can be ignored because `gl` stays null on
        // failure and SetUp looks at it.
        if (std::getenv("STARHOLD_RENDER_TEST_GLES") != nullptr ||
            !TryContext(made, 3, 3, SDL_GL_CONTEXT_PROFILE_CORE)) {
            TryContext(made, 3, 0, SDL_GL_CONTEXT_PROFILE_ES);
        }
        return made;
    }();
    return context;
}

// Works just while a test runs, as there is no current test info otherwise.
std::string TestName() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    return std::string(info->test_suite_name()) + "." + info->name();
}

}  // namespace

void SavePng(const engine::FrameImage& image, const std::string& file) {
    // Rows are packed without gaps, four bytes a pixel: a width of 540 gives 2160 bytes a row.
    stbi_write_png(file.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4);
}

void RenderTest::SetUp() {
    Context& context = SharedContext();
    if (context.gl == nullptr) {
        // Returns from here with scenes_ and renderer_ null. TearDown runs all the same, and
        // resetting null pointers does nothing.
        GTEST_SKIP() << "no offscreen GL 3.3 core or GLES 3.0 context:" << context.failure;
    }
    platform::Services services;
    services.log = &log_;
    platform::Install(services);
    platform::Screen().size_px = {kWidth, kHeight};
    platform::Screen().safe_area_px = {{0.0F, 0.0F}, {kWidth, kHeight}};
    scenes_ = std::make_unique<engine::SceneManagerImpl>();
    // Scene 0 is built by a function that adds nothing, so a test starts from a bare root.
    scenes_->RegisterScene(0, [](platform::Node&) {});
    scenes_->LoadSceneNow(0);
    options_.assets_dir = STARHOLD_ASSETS_DIR;
    std::string error;
    renderer_ = engine::GlRenderer::Create(options_, error);
    ASSERT_NE(renderer_, nullptr) << error;
}

// The renderer goes before the scene. The empty services at the end drop the pointer to log_, a
// member that dies with this test.
void RenderTest::TearDown() {
    renderer_.reset();
    scenes_.reset();
    platform::Install(platform::Services{});
}

engine::FrameImage RenderTest::Frame(double frame_seconds, bool save) {
    renderer_->Draw(*scenes_, nullptr, {kWidth, kHeight}, frame_seconds);
    engine::FrameImage image = renderer_->ReadPixels();
    if (save) {
        // Named after the test, so a later saved frame of the same test replaces the earlier one;
        // loops usually pass false.
        SavePng(image, TestName() + ".png");
    }
    return image;
}

glm::vec4 RenderTest::Pixel(const engine::FrameImage& image, int x, int y) {
    // No range check: x and y must lie inside the image. In a 540 wide frame {150, 150} starts at
    // byte (150 * 540 + 150) * 4 = 324600.
    const uint8_t* p = &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4];
    return {p[0] / 255.0F, p[1] / 255.0F, p[2] / 255.0F, p[3] / 255.0F};
}

// Compares red, green and blue and ignores alpha. The default tolerance of 0.04 lets a channel
// differ by 10 steps of 255.
bool RenderTest::Near(glm::vec4 a, glm::vec4 b, float tolerance) {
    for (int c = 0; c < 3; ++c) {
        if (std::abs(a[c] - b[c]) > tolerance) {
            return false;
        }
    }
    return true;
}

platform::Camera& RenderTest::AddCamera(glm::vec4 background, float orthographic_size) {
    platform::Node& node = scenes_->Root().AddChild("Camera");
    node.GetTransform().local_position = {0.0F, 0.0F, 10.0F};
    auto& camera = node.AddComponent<platform::Camera>();
    camera.background = background;
    camera.orthographic_size = orthographic_size;
    return camera;
}

platform::Node& RenderTest::AddCanvas() {
    platform::Node& node = scenes_->Root().AddChild("Canvas");
    auto& canvas = node.AddComponent<platform::Canvas>();
    canvas.reference_resolution = {kWidth, kHeight};  // one canvas unit per pixel
    return node;
}

platform::Node& RenderTest::AddBox(platform::Node& parent, const std::string& name, glm::vec2 min,
                                   glm::vec2 size) {
    platform::Node& node = parent.AddChild(name);
    auto& rect = node.AddComponent<platform::RectTransform>();
    // With both anchors and the pivot in the same corner, the position is the offset between the
    // top-left corners and size_delta is the size itself.
    rect.anchor_min = rect.anchor_max = {0.0F, 0.0F};
    rect.pivot = {0.0F, 0.0F};
    rect.anchored_position = min;
    rect.size_delta = size;
    return node;
}

}  // namespace render_test
