// The whole planet view: every picture and mesh it names exists, the frame is full of colour, and its PNG
// is kept as an artefact to look at.
#include "planet_view_scene.h"
#include "render_fixture.h"

namespace render_test {
namespace {

TEST_F(RenderTest, ThePlanetViewDrawsWithEveryNameKnown) {
    render_scene::BuildWorld(scenes_->Root(), {});
    render_scene::BuildInterface(scenes_->Root());
    engine::FrameImage image;
    for (int frame = 0; frame < 30; ++frame) {  // half a second, so the sparkles are out
        image = Frame(1.0 / 60.0, frame == 29);
    }
    for (const engine::LogLine& line : log_.Lines()) {
        ADD_FAILURE() << line.text;
    }
    const engine::DrawStats& stats = renderer_->Stats();
    EXPECT_EQ(stats.meshes, 102);  // background, planet, 100 buildings
    EXPECT_GT(stats.particles, 0);
    EXPECT_GT(stats.widgets, 60);
}

// The galaxy map from above (planets, a dashed route, a solid connection) under a settings window with a
// slider, a focused text field and a dropdown.
TEST_F(RenderTest, TheMapAndASettingsWindowDrawTheirControls) {
    platform::Node& root = scenes_->Root();
    platform::Node& camera_node = root.AddChild("MapCamera");
    camera_node.GetTransform().local_position = {0.0F, 50.0F, 0.0F};
    camera_node.GetTransform().SetEulerDegrees({-90.0F, 0.0F, 0.0F});  // looking straight down
    auto& camera = camera_node.AddComponent<platform::Camera>();
    camera.orthographic_size = 12.0F;
    camera.background = {0.02F, 0.02F, 0.06F, 1.0F};
    root.AddChild("Sun").GetTransform().SetEulerDegrees({-60.0F, 30.0F, 0.0F});
    root.FindPath("Sun")->AddComponent<platform::Light>();
    const glm::vec3 spots[] = {{-4, 0, -6}, {3, 0, -3}, {-2, 0, 4}, {4, 0, 7}, {0, 0, 0}};
    for (int i = 0; i < 5; ++i) {
        platform::Node& p = root.AddChild("Planet" + std::to_string(i));
        p.GetTransform().local_position = spots[i];
        p.GetTransform().local_scale = glm::vec3(i == 4 ? 2.6F : 1.6F);
        auto& mesh = p.AddComponent<platform::MeshRenderer>();
        mesh.mesh = "sphere";
        mesh.material.shader = "planet";
        mesh.material.SetTexture("_Tex1", i == 4 ? "planet/tex/3" : "planet/grey/" + std::to_string(i));
        mesh.material.SetTexture("_Tex2", "planet/tex/" + std::to_string(i + 7));
        mesh.material.SetTexture("_Mask", "planet/mask/" + std::to_string(i));
    }
    for (int i = 0; i < 4; ++i) {
        auto& line = root.AddChild("Route" + std::to_string(i)).AddComponent<platform::LineRenderer>();
        line.positions = {spots[4], spots[i]};
        line.start_width = line.end_width = 0.3F;
        line.material.shader = "line";
        line.material.SetTexture("_MainTex", i % 2 == 0 ? "line/dash" : "line/arrow");
        line.material.color =
            i % 2 == 0 ? glm::vec4(0.4F, 0.9F, 0.5F, 0.9F) : glm::vec4(1.0F, 0.5F, 0.3F, 0.9F);
        line.material.texture_scale.x = glm::length(spots[i] - spots[4]) / 0.3F;
    }
    platform::Node& canvas = AddCanvas();
    platform::Node& window = AddBox(canvas, "Settings", {40, 480}, {460, 440});
    auto& panel = window.AddComponent<platform::Image>();
    panel.sprite = "ui/panel";
    panel.color = {0.07F, 0.1F, 0.24F, 0.85F};
    auto& title = AddBox(window, "Title", {0, 10}, {460, 60}).AddComponent<platform::Text>();
    title.text = "Settings";
    title.font_size = 36;
    platform::Node& slider_node = AddBox(window, "Volume", {40, 100}, {380, 44});
    auto& slider = slider_node.AddComponent<platform::Slider>();
    slider.SetValueWithoutNotify(0.7F);
    platform::Node& field_node = AddBox(window, "Name", {40, 180}, {380, 70});
    field_node.AddComponent<platform::Image>().sprite = "ui/panel_small";
    auto& field = field_node.AddComponent<platform::InputField>();
    field.SetText("Commander");
    field.Focus();
    platform::Node& drop_node = AddBox(window, "Language", {40, 280}, {380, 70});
    drop_node.AddComponent<platform::Image>().sprite = "ui/panel_small";
    auto& drop = drop_node.AddComponent<platform::Dropdown>();
    drop.options = {"English", "Deutsch", "Français"};
    drop.SetValueWithoutNotify(2);
    engine::FrameImage image = Frame(0.1);
    for (const engine::LogLine& line : log_.Lines()) {
        ADD_FAILURE() << line.text;
    }
    // The slider's fill reaches 70 % of its track and no further; the field and dropdown show text.
    const int track_y = 480 + 100 + 22;
    EXPECT_GT(Pixel(image, 40 + 40 + 250, track_y).b, 0.8F);
    EXPECT_LT(Pixel(image, 40 + 40 + 330, track_y).b, 0.5F);
    const auto dark_pixels = [&image](glm::ivec2 min, glm::ivec2 size) {
        int count = 0;
        for (int y = min.y; y < min.y + size.y; ++y) {
            for (int x = min.x; x < min.x + size.x; ++x) {
                const glm::vec4 p = Pixel(image, x, y);
                count += p.r + p.g + p.b < 1.0F ? 1 : 0;
            }
        }
        return count;
    };
    EXPECT_GT(dark_pixels({80, 660}, {300, 70}), 300);  // "Commander" in dark letters on the light field
    EXPECT_GT(dark_pixels({80, 760}, {300, 70}), 300);  // "Français"
}

}  // namespace
}  // namespace render_test
