// The widget-rects listing: active nodes under enabled canvases, in pixels, as JSON.
#include "app/widget_rects.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"

namespace app {
namespace {

// Builds a small scene by hand and compares its widget listing with the exact JSON text. Two nodes
// should be listed; the others each break one condition: no rectangle, an inactive node or parent,
// a disabled canvas, or no canvas above them.
TEST(WidgetRects, ListsActiveNodesUnderEnabledCanvasesInPixels) {
    engine::Engine engine;
    platform::Screen() = {{540.0F, 960.0F}, {{0.0F, 0.0F}, {540.0F, 960.0F}}};
    platform::Node& root = engine.Scenes().Root();

    platform::Node& canvas = root.AddChild("Canvas");
    canvas.AddComponent<platform::Canvas>();  // 1080x1920 design on a 540x960 screen: half a pixel a unit
    canvas.AddComponent<platform::RectTransform>().Stretch();
    platform::Node& label = canvas.AddChild("Gold \"label\"");
    auto& rect = label.AddComponent<platform::RectTransform>();
    rect.anchor_min = rect.anchor_max = {0.0F, 0.0F};
    rect.pivot = {0.0F, 0.0F};
    // With anchors and pivot at zero this is the rectangle's low corner: (100, 200) units become
    // pixels (50, 100). The size of 300 by 81 becomes 150 by 40.5, so the far corner is (200,
    // 140.5), listed as 200 and 141.
    rect.anchored_position = {100.0F, 200.0F};
    rect.size_delta = {300.0F, 81.0F};
    canvas.AddChild("NoRect");
    platform::Node& hidden = canvas.AddChild("Hidden");
    hidden.AddComponent<platform::RectTransform>();
    hidden.SetActive(false);
    // Active itself, but left out because its parent is not.
    hidden.AddChild("Inside").AddComponent<platform::RectTransform>();

    platform::Node& off = root.AddChild("OffCanvas");
    off.AddComponent<platform::Canvas>().SetEnabled(false);
    off.AddComponent<platform::RectTransform>().Stretch();
    off.AddChild("Button").AddComponent<platform::RectTransform>();
    root.AddChild("World").AddComponent<platform::RectTransform>();  // not under a canvas

    EXPECT_EQ(WidgetRectsJson(ActiveWidgetRects(engine.Scenes())),
              "{\n"
              "  \"Canvas\": [0, 0, 540, 960],\n"
              "  \"Canvas/Gold \\\"label\\\"\": [50, 100, 200, 141]\n"
              "}\n");
    // An empty list has its own short form, without a line break between the braces.
    EXPECT_EQ(WidgetRectsJson({}), "{}\n");
}

}  // namespace
}  // namespace app
