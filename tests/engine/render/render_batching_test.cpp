// The frame's drawing work: a screen of widgets is a handful of draw calls that keep the order where pictures
// overlap, meshes sharing mesh and material are one call, vertices stream through buffers made once, a frame
// that looks as the one on screen is not drawn again, and one drawn only where it changed looks as if drawn
// whole.
#include "render_fixture.h"

namespace render_test {
namespace {

// Builds small scenes in code, draws them and judges the renderer by both its counters and the
// pixels read back. BatchingTest puts a camera and a canvas in the scene; its tests hang widgets
// under that canvas, draw through Frame or DrawIfChanged, then look at Stats. The tests of skipped
// frames pass the renderer a time of their own, so their results follow the steps in the test and
// not the speed of the machine. Table steps run in order on the same scene, each starting from
// what the step before left.
const glm::vec4 kBackdrop{0.1F, 0.1F, 0.12F, 1.0F};
const glm::vec4 kRed{1.0F, 0.0F, 0.0F, 1.0F};
const glm::vec4 kBlue{0.0F, 0.0F, 1.0F, 1.0F};

class BatchingTest : public RenderTest {
  protected:
    // A skip in the base SetUp returns from that function alone, so it is checked again here;
    // going on would use scenes_, which is still null when there is no context.
    void SetUp() override {
        RenderTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        AddCamera(kBackdrop);
        canvas_ = &AddCanvas();
    }

    // `min` counts from the parent's top-left corner, so an image inside a cell moves with the
    // cell. With an empty sprite the tests expect the rect filled with the plain colour.
    platform::Image& AddImage(platform::Node& parent, const std::string& name, glm::vec2 min, glm::vec2 size,
                              glm::vec4 color, std::string sprite = {}) {
        auto& image = AddBox(parent, name, min, size).AddComponent<platform::Image>();
        image.color = color;
        image.sprite = std::move(sprite);
        return image;
    }
    // The font size set here is a starting value; callers change it through the returned
    // reference, as the cells do with 24.
    platform::Text& AddText(platform::Node& parent, const std::string& name, glm::vec2 min, glm::vec2 size,
                            const std::string& text) {
        auto& label = AddBox(parent, name, min, size).AddComponent<platform::Text>();
        label.text = text;
        label.font_size = 40;
        return label;
    }
    // Returns whether the renderer drew. The frame length stays at a sixtieth of a second while
    // `now_s` carries the test's time; with both intervals at zero, the look of the frame is what
    // decides.
    bool DrawIfChanged(double now_s, double slow_interval_s = 0.0, double least_interval_s = 0.0) {
        engine::DrawOptions options;
        options.mode = engine::DrawMode::WhenChanged;
        options.now_s = now_s;
        options.slow_motion_interval_s = slow_interval_s;
        options.min_interval_s = least_interval_s;
        return renderer_->Draw(*scenes_, nullptr, {kWidth, kHeight}, 1.0 / 60.0, options);
    }

    // Points into the scene held by scenes_, so it is valid until TearDown; null when the test is
    // skipped.
    platform::Node* canvas_ = nullptr;
};

TEST_F(BatchingTest, ManyWidgetsAreAFewDrawCallsAndOverlapsKeepTheirOrder) {
    // Forty cells of a panel, an emoji, a label and a bar: four kinds of picture, alternating.
    for (int i = 0; i < 40; ++i) {
        // Four columns 130 pixels apart and ten rows 60 apart: cell 13 is column 1, row 3, at
        // {140, 480}. The last cell ends at x 520 and y 895, inside the 540 x 960 frame.
        const glm::vec2 at{static_cast<float>(i % 4) * 130.0F + 10.0F,
                           static_cast<float>(i / 4) * 60.0F + 300.0F};
        platform::Node& cell = AddBox(*canvas_, "Cell" + std::to_string(i), at, {120, 55});
        cell.AddComponent<platform::Image>().sprite = "ui/panel";
        AddImage(cell, "Icon", {4, 4}, {40, 40}, glm::vec4(1.0F), "icon/gold");
        AddText(cell, "Label", {46, 0}, {70, 36}, std::to_string(i * 7)).font_size = 24;
        AddImage(cell, "Bar", {46, 40}, {70, 10}, {0.3F, 0.8F, 0.4F, 1.0F});
    }
    // Red, then text over it, then blue over the right half of the text.
    AddImage(*canvas_, "Under", {40, 40}, {400, 120}, kRed);
    AddText(*canvas_, "Middle", {40, 40}, {400, 120}, "WWWWWWWW").font_size = 90;
    AddImage(*canvas_, "Over", {240, 40}, {200, 120}, kBlue);
    const engine::FrameImage image = Frame();
    const engine::DrawStats& stats = renderer_->Stats();
    // The lower bound gives the next check its weight: more than 200 quads in at most 8 calls is
    // over 25 quads a call on average.
    EXPECT_GT(stats.quads, 200);
    EXPECT_LE(stats.draw_calls, 8) << stats.quads << " quads";

    int text_on_red = 0;
    int text_on_blue = 0;
    // The scan stays five pixels inside the red rect, which covers x 40 to 439 and y 40 to 159, so
    // its edges do not count.
    for (int y = 45; y < 155; ++y) {
        for (int x = 45; x < 435; ++x) {
            const glm::vec4 p = Pixel(image, x, y);
            // Red, blue and the backdrop each have a channel far below 0.8, so just the letters
            // pass.
            const bool white = p.r > 0.8F && p.g > 0.8F && p.b > 0.8F;
            (x < 240 ? text_on_red : text_on_blue) += white ? 1 : 0;
            // 240 is the first column of the blue image, and the text's rect reaches across it.
            if (x >= 240) {
                // An assertion that ends the test: 195 columns by 110 rows could otherwise report
                // over twenty thousand failures.
                ASSERT_TRUE(Near(p, kBlue)) << "the blue is drawn last at " << x << "," << y;
            }
        }
    }
    EXPECT_GT(text_on_red, 1000) << "the text is drawn over the red";
    EXPECT_EQ(text_on_blue, 0);
}

// Runs on the plain fixture because it brings its own camera, with an orthographic size of 5, and
// needs no canvas.
TEST_F(RenderTest, MeshesSharingMeshAndMaterialAreOneCallAndMeshesOutOfViewAreLeftOut) {
    AddCamera(kBackdrop, 5.0F);
    // Houses 0 to 9 stand at y 1.5 and 10 to 19 at y -1.5, both rows from x -2.25 to 2.25; houses
    // 20 to 29 stand at x 120 to 129.
    for (int i = 0; i < 30; ++i) {
        platform::Node& node = scenes_->Root().AddChild("House" + std::to_string(i));
        // Two rows of houses in view, and ten more far to the side.
        node.GetTransform().local_position =
            i < 20 ? glm::vec3(static_cast<float>(i % 10) * 0.5F - 2.25F, i < 10 ? 1.5F : -1.5F, 0.0F)
                   : glm::vec3(100.0F + static_cast<float>(i), 0.0F, 0.0F);
        auto& mesh = node.AddComponent<platform::MeshRenderer>();
        mesh.mesh = "building/1";
        mesh.material.shader = "lit";
        // Neighbours alternate between two colours, so a renderer that split its calls by colour
        // would need at least two.
        mesh.material.color =
            i % 2 == 0 ? glm::vec4(1.0F, 0.5F, 0.2F, 1.0F) : glm::vec4(0.3F, 0.6F, 1.0F, 1.0F);
    }
    const engine::FrameImage image = Frame();
    const engine::DrawStats& stats = renderer_->Stats();
    // Twenty of the thirty: a house outside the view must not be counted as drawn.
    EXPECT_EQ(stats.meshes, 20);
    EXPECT_EQ(stats.draw_calls, 1) << "colours differ by instance, not by draw";
    int coloured = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            // Counts the pixels that differ from the backdrop, so that a single call which draws
            // nothing cannot pass.
            coloured += Near(Pixel(image, x, y), kBackdrop) ? 0 : 1;
        }
    }
    EXPECT_GT(coloured, 2000) << "the houses are drawn";
}

// The first frame may make buffers, so the count is taken after it. From then on the vertices
// change in each frame while their number stays the same, and the count must not move.
TEST_F(BatchingTest, VertexBuffersAreMadeOnceAndReusedFrameAfterFrame) {
    std::vector<platform::Image*> images;
    // A grid of 20 columns and 15 rows. One image in three has a sprite, so textured and plain
    // pictures are mixed in the stream.
    for (int i = 0; i < 300; ++i) {
        images.push_back(&AddImage(*canvas_, "I" + std::to_string(i),
                                   {static_cast<float>(i % 20) * 25.0F, static_cast<float>(i / 20) * 25.0F},
                                   {20, 20}, {0.5F, 0.5F, 0.5F, 1.0F}, i % 3 == 0 ? "ui/circle" : ""));
    }
    Frame(1.0 / 60.0, false);
    const uint64_t stores = renderer_->Stats().stream_stores;
    for (int frame = 0; frame < 120; ++frame) {
        // A different image changes in each of the 120 frames, so no frame can repeat the vertices
        // of the one before.
        images[static_cast<size_t>(frame)]->color = {0.2F, 0.9F, 0.3F, 1.0F};
        Frame(1.0 / 60.0, false);
    }
    EXPECT_EQ(renderer_->Stats().stream_stores, stores);
}

TEST_F(BatchingTest, AFrameThatLooksAsTheOneOnScreenIsNotDrawn) {
    platform::Image& image = AddImage(*canvas_, "Box", {100, 100}, {100, 100}, kRed);
    platform::Text& label = AddText(*canvas_, "Label", {100, 300}, {300, 60}, "Gold 12");
    // AddBox puts a RectTransform on each node it makes, so the pointer can be followed without a
    // check.
    auto& rect = *image.GetNode().GetComponent<platform::RectTransform>();
    ASSERT_TRUE(DrawIfChanged(1.0)) << "the first frame";
    struct Step {
        const char* change;
        std::function<void()> apply;
        bool drawn;
    };
    // The two moves show that a skipped change is not forgotten: after the first the screen is 0.2
    // pixels behind and stays as it is, after the second it is 0.5 behind and is drawn. The order
    // of the steps therefore matters.
    const std::vector<Step> steps = {
        {"nothing", [] {}, false},
        {"a move of a fifth of a pixel", [&] { rect.anchored_position.x += 0.2F; }, false},
        {"another, half a pixel in all", [&] { rect.anchored_position.x += 0.3F; }, true},
        {"a colour", [&] { image.color = kBlue; }, true},
        {"nothing again", [] {}, false},
        {"a text", [&] { label.text = "Gold 13"; }, true},
        {"an image showing",
         [&] {
             AddImage(*canvas_, "New", {300, 100}, {50, 50}, kRed);
         },
         true},
        {"an image hiding", [&] { image.GetNode().SetActive(false); }, true},
    };
    double now = 1.0;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.change);
        step.apply();
        now += 1.0 / 60.0;
        EXPECT_EQ(DrawIfChanged(now), step.drawn);
        // The return value and the counter must agree, also for a frame that was left out.
        EXPECT_EQ(renderer_->Stats().drawn, step.drawn);
    }
    // {150, 150} was the middle of the box, and the image added later starts at x 300, so just the
    // backdrop can be there now.
    const engine::FrameImage shown = renderer_->ReadPixels();
    EXPECT_TRUE(Near(Pixel(shown, 150, 150), kBackdrop)) << "the hidden image is gone from the screen";
}

// Two renderers follow the same scene. The fixture's one may redraw a part of its kept frame, the
// second gets no such options, and their pixels must be equal after each step.
TEST_F(BatchingTest, AFrameDrawnOnlyWhereItChangedIsTheSameAsOneDrawnWhole) {
    // A lit mesh under the interface, panels, text over them, a clipped list.
    platform::Node& house = scenes_->Root().AddChild("House");
    house.GetTransform().local_position = {0.0F, 0.2F, 0.0F};
    house.GetTransform().local_scale = glm::vec3(0.4F);
    auto& mesh = house.AddComponent<platform::MeshRenderer>();
    mesh.mesh = "building/3";
    mesh.material.shader = "lit";
    platform::Image& panel =
        AddImage(*canvas_, "Panel", {60, 60}, {300, 200}, {0.2F, 0.3F, 0.8F, 0.8F}, "ui/panel");
    platform::Text& label = AddText(panel.GetNode(), "Label", {20, 20}, {260, 60}, "Stock 10");
    platform::Image& bubble =
        AddImage(*canvas_, "Bubble", {200, 400}, {80, 80}, glm::vec4(1.0F), "fx/bubble");
    platform::Node& list = AddBox(*canvas_, "List", {40, 600}, {400, 200});
    list.AddComponent<platform::ScrollList>();
    // The item starts 30 pixels left of the list, so the clip cuts it. The later slide of 150 puts
    // it at 120 to 320, wholly inside the list's width of 400.
    platform::Image& item = AddImage(list, "Item", {-30, 20}, {200, 100}, kRed, "ui/button");
    auto& bubble_rect = *bubble.GetNode().GetComponent<platform::RectTransform>();
    auto& item_rect = *item.GetNode().GetComponent<platform::RectTransform>();

    std::string error;
    // Made with the same options and drawing in the same GL context, so a difference in the pixels
    // comes from how the frame was put together.
    std::unique_ptr<engine::GlRenderer> whole = engine::GlRenderer::Create(options_, error);
    ASSERT_NE(whole, nullptr) << error;
    struct Step {
        const char* change;
        std::function<void()> apply;
        bool part;  // only a part of the screen is drawn again
    };
    const std::vector<Step> steps = {
        {"the first frame", [] {}, false},
        // The first small change starts the kept frame with a whole one.
        {"the bubble drifts a little", [&] { bubble_rect.anchored_position.x += 10.0F; }, false},
        {"the bubble drifts over the panel",
         [&] {
             // The bubble now covers x 220 to 299 and y 200 to 279, while the panel ends at y 260:
             // it lies partly on the panel and partly on the backdrop.
             bubble_rect.anchored_position = {220, 200};
         },
         true},
        {"the text changes under the bubble", [&] { label.text = "Stock 11"; }, true},
        {"the list item slides under its clip", [&] { item_rect.anchored_position.x += 150.0F; }, true},
        {"the house turns",
         [&] {
             house.GetTransform().SetEulerDegrees({0.0F, 35.0F, 0.0F});
         },
         true},
        {"the bubble goes", [&] { bubble.GetNode().SetActive(false); }, true},
        {"the panel fades", [&] { panel.color.a = 0.4F; }, true},
    };
    double now = 1.0;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.change);
        step.apply();
        now += 1.0;
        ASSERT_TRUE(DrawIfChanged(now));
        // A share below 1 means that a part was drawn. Checking it in both directions keeps the
        // pixel comparison from passing on whole frames alone.
        EXPECT_EQ(renderer_->Stats().drawn_share < 1.0, step.part) << renderer_->Stats().drawn_share;
        // Read back before the second renderer draws, because both work in the one context.
        const engine::FrameImage kept = renderer_->ReadPixels();
        whole->Draw(*scenes_, nullptr, {kWidth, kHeight}, 1.0 / 60.0);
        const engine::FrameImage drawn_whole = whole->ReadPixels();
        // The loop below indexes both buffers by the size of the first, so different sizes must
        // end the test here.
        ASSERT_EQ(kept.rgba.size(), drawn_whole.rgba.size());
        size_t differing = 0;
        for (size_t i = 0; i < kept.rgba.size(); ++i) {
            // Counts bytes, not pixels, and with no tolerance: one channel off by one step fails.
            differing += kept.rgba[i] != drawn_whole.rgba[i] ? 1 : 0;
        }
        EXPECT_EQ(differing, 0U);
    }
}

TEST_F(BatchingTest, SlowMovesAreDrawnAtTheirIntervalFastOnesAtOnceAndNothingSoonerThanTheLeast) {
    platform::Image& image = AddImage(*canvas_, "Box", {100, 100}, {100, 100}, kRed);
    auto& rect = *image.GetNode().GetComponent<platform::RectTransform>();
    const double slow_interval = 0.1;
    double now = 1.0;
    // The first frame is drawn whatever the intervals are, and the waiting times below count from
    // it.
    ASSERT_TRUE(DrawIfChanged(now, slow_interval));
    struct Case {
        const char* name;
        float px_per_step;
        double step_s;
        double least_interval_s;
        // One entry for each step, so the length of the list is also the number of steps.
        std::vector<bool> drawn;
    };
    const Case cases[] = {
        // 12 pixels a second: drawn when a tenth of a second has passed since the last drawn frame.
        {"slow", 0.6F, 0.05, 0.0, {false, true, false, true, false, true}},
        // 120 pixels a second: every frame.
        {"fast", 2.0F, 1.0 / 60.0, 0.0, {true, true, true, true}},
        // The same with a twenty-fifth of a second at least between frames: every third one.
        {"fast, left alone", 2.0F, 1.0 / 60.0, 0.04, {false, false, true, false, false, true}},
    };
    // Time and position run on from case to case. Each list ends with a drawn frame, so the next
    // case starts its wait from there. In the last case 16.7 and 33.3 milliseconds are under the
    // 40 required and 50 is not, which gives two skipped frames and a drawn one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const bool expected : c.drawn) {
            rect.anchored_position.x += c.px_per_step;
            now += c.step_s;
            EXPECT_EQ(DrawIfChanged(now, slow_interval, c.least_interval_s), expected);
        }
    }
}

}  // namespace
}  // namespace render_test
