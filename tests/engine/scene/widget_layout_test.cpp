// Interface layout: anchored rects under a canvas scaled to the screen, and the safe area.
#include "widget_fixture.h"

namespace scene_test {
namespace {

using platform::Rect;
using platform::RectTransform;

struct LayoutCase {
    const char* name;
    glm::vec2 anchor_min, anchor_max, pivot, anchored_position, size_delta;
    Rect expected;  // canvas units, inside a 1000 x 2000 parent at (40, 60)
};

TEST_F(WidgetTest, RectsFollowAnchorsPivotAndOffsetsInsideTheParent) {
    const LayoutCase cases[] = {
        {"centred fixed size",
         {0.5F, 0.5F},
         {0.5F, 0.5F},
         {0.5F, 0.5F},
         {0, 0},
         {200, 100},
         {{440, 1010}, {640, 1110}}},
        {"stretched with margins",
         {0, 0},
         {1, 1},
         {0.5F, 0.5F},
         {0, 0},
         {-20, -40},
         {{50, 80}, {1030, 2040}}},
        {"bottom-right corner, pivot there",
         {1, 1},
         {1, 1},
         {1, 1},
         {-10, -10},
         {100, 50},
         {{930, 2000}, {1030, 2050}}},
        {"top bar stretched across", {0, 0}, {1, 0}, {0.5F, 0}, {0, 30}, {0, 120}, {{40, 90}, {1040, 210}}},
        {"moved from the top-left", {0, 0}, {0, 0}, {0, 0}, {15, 25}, {10, 10}, {{55, 85}, {65, 95}}},
    };
    platform::Node& parent = Box(*canvas_node_, "Parent", {40, 60}, {1000, 2000});
    platform::Node& plain = parent.AddChild("Plain");  // no rect of its own: children use the parent's
    auto& rect = plain.AddChild("Node").AddComponent<RectTransform>();
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        rect.anchor_min = c.anchor_min;
        rect.anchor_max = c.anchor_max;
        rect.pivot = c.pivot;
        rect.anchored_position = c.anchored_position;
        rect.size_delta = c.size_delta;
        ExpectRect(rect.CanvasRect(), c.expected);
    }
}

TEST_F(WidgetTest, TheCanvasScalesCanvasUnitsToTheScreen) {
    platform::Node& box = Box(*canvas_node_, "Box", {100, 200}, {300, 400});
    const auto& rect = *box.GetComponent<RectTransform>();

    SetScreen({540.0F, 960.0F});  // half the reference: 0.5 pixels per unit
    EXPECT_FLOAT_EQ(canvas_->ScaleFactor(), 0.5F);
    EXPECT_EQ(canvas_->SizeInUnits(), glm::vec2(1080.0F, 1920.0F));
    ExpectRect(rect.ScreenRect(), Rect{{50, 100}, {200, 300}});

    // A taller phone, matched on width: same scale, more canvas height; a bottom-anchored bar follows it.
    SetScreen({1080.0F, 2400.0F});
    EXPECT_FLOAT_EQ(canvas_->ScaleFactor(), 1.0F);
    auto& bar = canvas_node_->AddChild("Bar").AddComponent<RectTransform>();
    bar.anchor_min = {0.0F, 1.0F};
    bar.anchor_max = {1.0F, 1.0F};
    bar.pivot = {0.5F, 1.0F};
    bar.size_delta = {0.0F, 200.0F};
    ExpectRect(bar.ScreenRect(), Rect{{0, 2200}, {1080, 2400}});

    // Matched on height instead.
    canvas_->match_width_or_height = 1.0F;
    EXPECT_FLOAT_EQ(canvas_->ScaleFactor(), 1.25F);
    ExpectRect(rect.ScreenRect(), Rect{{125, 250}, {500, 750}});
}

TEST_F(WidgetTest, AnExpandingCanvasKeepsTheWholeReferenceOnTheScreen) {
    canvas_->expand = true;
    // A landscape window: the height decides, the reference keeps its shape with room at the sides.
    SetScreen({1280.0F, 720.0F});
    EXPECT_FLOAT_EQ(canvas_->ScaleFactor(), 0.375F);
    EXPECT_FLOAT_EQ(canvas_->SizeInUnits().y, 1920.0F);
    // A tall phone: the width decides.
    SetScreen({1080.0F, 2400.0F});
    EXPECT_FLOAT_EQ(canvas_->ScaleFactor(), 1.0F);
    EXPECT_FLOAT_EQ(canvas_->SizeInUnits().x, 1080.0F);
}

TEST_F(WidgetTest, SafeAreaPanelCoversTheSafePartOfTheScreen) {
    SetScreen({540.0F, 960.0F});
    platform::Screen().safe_area_px = {{0.0F, 40.0F}, {540.0F, 920.0F}};
    platform::Node& panel = canvas_node_->AddChild("SafeAreaPanel");
    panel.AddComponent<RectTransform>();
    panel.AddComponent<platform::SafeArea>();
    auto& child = panel.AddChild("Full").AddComponent<RectTransform>();
    child.Stretch();
    ExpectRect(panel.GetComponent<RectTransform>()->CanvasRect(), Rect{{0, 80}, {1080, 1840}});
    ExpectRect(child.ScreenRect(), Rect{{0, 40}, {540, 920}});
}

}  // namespace
}  // namespace scene_test
