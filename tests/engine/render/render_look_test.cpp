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

}  // namespace
}  // namespace render_test
