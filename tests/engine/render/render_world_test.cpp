// World drawing: camera clears, viewports and depth order, a lit planet, culling masks, unknown names, and
// dashed lines that keep their dash length.
#include "render_fixture.h"

namespace render_test {
namespace {

const glm::vec4 kSpace{0.05F, 0.07F, 0.2F, 1.0F};

platform::MeshRenderer& AddPlanet(platform::Node& root, int layer = 0) {
    platform::Node& node = root.AddChild("Planet");
    node.GetTransform().local_scale = glm::vec3(1.5F);
    auto& mesh = node.AddComponent<platform::MeshRenderer>();
    mesh.mesh = "sphere";
    mesh.layer = layer;
    mesh.material.shader = "planet";
    mesh.material.SetTexture("_Tex1", "planet/tex/0");
    mesh.material.SetTexture("_Tex2", "planet/tex/6");
    mesh.material.SetTexture("_Mask", "planet/mask/1");
    mesh.material.SetColor("_TintColor", {1.0F, 0.95F, 0.9F, 1.0F});
    platform::Node& sun = root.AddChild("Sun");
    sun.GetTransform().SetEulerDegrees({-20.0F, -40.0F, 0.0F});
    sun.AddComponent<platform::Light>();
    return mesh;
}

TEST_F(RenderTest, CamerasClearTheirViewportsInDepthOrder) {
    auto& back = AddCamera({1.0F, 0.0F, 0.0F, 1.0F});
    back.depth = 0;
    auto& front = AddCamera({0.0F, 0.0F, 1.0F, 1.0F});
    front.depth = 1;
    front.viewport = {0.5F, 0.0F, 0.5F, 1.0F};  // the right half
    // Added first but deeper: drawing by depth order must still put the blue half on top.
    std::swap(back.depth, front.depth);
    std::swap(back.viewport, front.viewport);
    std::swap(back.background, front.background);
    const engine::FrameImage image = Frame();
    ASSERT_EQ(image.width, kWidth);
    EXPECT_TRUE(Near(Pixel(image, kWidth / 4, kHeight / 2), {1, 0, 0, 1}));
    EXPECT_TRUE(Near(Pixel(image, kWidth * 3 / 4, kHeight / 2), {0, 0, 1, 1}));
    EXPECT_TRUE(Near(Pixel(image, kWidth / 2 - 2, 5), {1, 0, 0, 1}));
    EXPECT_TRUE(Near(Pixel(image, kWidth / 2 + 2, 5), {0, 0, 1, 1}));
}

TEST_F(RenderTest, ALitPlanetDrawsATexturedDiscOverTheBackground) {
    AddCamera(kSpace, 1.5F);
    AddPlanet(scenes_->Root());
    const engine::FrameImage image = Frame();
    // The first frame, which makes the textures, looks like every later one.
    EXPECT_EQ(image.rgba, Frame(1.0 / 60.0, false).rgba);
    const glm::vec4 centre = Pixel(image, kWidth / 2, kHeight / 2);
    EXPECT_FALSE(Near(centre, kSpace, 0.1F));
    EXPECT_TRUE(Near(Pixel(image, 3, 3), kSpace));
    // Textured, not flat: pixels across the disc vary.
    float lowest = 3.0F;
    float highest = 0.0F;
    for (int x = kWidth / 2 - 80; x <= kWidth / 2 + 80; x += 4) {
        const glm::vec4 p = Pixel(image, x, kHeight / 2 - 30);
        lowest = std::min(lowest, p.r + p.g + p.b);
        highest = std::max(highest, p.r + p.g + p.b);
    }
    EXPECT_GT(highest - lowest, 0.15F);
}

TEST_F(RenderTest, ACameraSkipsLayersOutsideItsCullingMask) {
    auto& camera = AddCamera(kSpace, 1.5F);
    camera.culling_mask = ~(1U << 3);
    AddPlanet(scenes_->Root(), 3);
    const engine::FrameImage image = Frame();
    EXPECT_TRUE(Near(Pixel(image, kWidth / 2, kHeight / 2), kSpace));
}

TEST_F(RenderTest, UnknownMeshesAndSpritesAreLoggedOnceAndTheRestStillDraws) {
    AddCamera(kSpace, 1.5F);
    auto& missing = scenes_->Root().AddChild("Odd").AddComponent<platform::MeshRenderer>();
    missing.mesh = "no/such/mesh";
    platform::Node& sprite_node = scenes_->Root().AddChild("OddSprite");
    sprite_node.GetTransform().local_position = {0.0F, 1.3F, 0.0F};  // 320 px per unit: 416 px above centre
    auto& sprite = sprite_node.AddComponent<platform::SpriteRenderer>();
    sprite.sprite = "icon/no_such_icon";
    sprite.size = glm::vec2(0.2F);
    AddPlanet(scenes_->Root());
    engine::FrameImage image;
    for (int frame = 0; frame < 3; ++frame) {
        image = Frame();
    }
    int mesh_lines = 0;
    int sprite_lines = 0;
    for (const engine::LogLine& line : log_.Lines()) {
        mesh_lines += line.text.find("no/such/mesh") != std::string::npos ? 1 : 0;
        sprite_lines += line.text.find("icon/no_such_icon") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(mesh_lines, 1);
    EXPECT_EQ(sprite_lines, 1);
    EXPECT_FALSE(Near(Pixel(image, kWidth / 2, kHeight / 2), kSpace, 0.1F));
    // The unknown sprite shows as a neutral grey placeholder where it stands.
    EXPECT_TRUE(Near(Pixel(image, kWidth / 2, kHeight / 2 - 416), {0.55F, 0.55F, 0.58F, 1.0F}));
}

// Counts runs of lit pixels along a row.
int CountRuns(const engine::FrameImage& image, int y) {
    int runs = 0;
    bool in_run = false;
    for (int x = 0; x < image.width; ++x) {
        const uint8_t* p = &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4];
        const bool lit = p[0] + p[1] + p[2] > 3 * 128;
        runs += lit && !in_run ? 1 : 0;
        in_run = lit;
    }
    return runs;
}

TEST_F(RenderTest, ADashedLineGetsMoreDashesWhenLongerNotLongerDashes) {
    AddCamera({0, 0, 0, 1}, 4.8F);  // 100 pixels per world unit
    auto& line = scenes_->Root().AddChild("Route").AddComponent<platform::LineRenderer>();
    line.start_width = line.end_width = 0.2F;
    line.material.shader = "line";
    line.material.SetTexture("_MainTex", "line/dash");
    const struct {
        float length;
        int dashes;
    } cases[] = {{1.6F, 8}, {3.2F, 16}, {4.8F, 24}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        line.positions = {{-c.length / 2, 0.0F, 0.0F}, {c.length / 2, 0.0F, 0.0F}};
        // What the route code does: tiling = length / mean width, so one dash and gap per width.
        line.material.texture_scale.x = c.length / 0.2F;
        const engine::FrameImage image = Frame();
        EXPECT_EQ(CountRuns(image, kHeight / 2), c.dashes);
    }
}

}  // namespace
}  // namespace render_test
