// Test fixture for the interface: a scene with a canvas, on a screen of a chosen size.
#pragma once

#include "platform/widgets.h"
#include "scene_fixture.h"

namespace scene_test {

inline void ExpectRect(const platform::Rect& actual, const platform::Rect& expected) {
    EXPECT_NEAR(actual.min.x, expected.min.x, 1e-3F);
    EXPECT_NEAR(actual.min.y, expected.min.y, 1e-3F);
    EXPECT_NEAR(actual.max.x, expected.max.x, 1e-3F);
    EXPECT_NEAR(actual.max.y, expected.max.y, 1e-3F);
}

class WidgetTest : public SceneTest {
  protected:
    WidgetTest() : saved_screen_(platform::Screen()) {
        SetScreen({1080.0F, 1920.0F});
        canvas_node_ = &Root().AddChild("Canvas");
        canvas_ = &canvas_node_->AddComponent<platform::Canvas>();
        canvas_node_->AddComponent<platform::RectTransform>();
    }
    ~WidgetTest() override { platform::Screen() = saved_screen_; }

    static void SetScreen(glm::vec2 size_px) {
        platform::Screen().size_px = size_px;
        platform::Screen().safe_area_px = {{0.0F, 0.0F}, size_px};
    }

    // A node with a rect at `min` of `size` (canvas units, anchored at the parent's top-left corner).
    static platform::Node& Box(platform::Node& parent, const std::string& name, glm::vec2 min,
                               glm::vec2 size) {
        platform::Node& node = parent.AddChild(name);
        auto& rect = node.AddComponent<platform::RectTransform>();
        rect.anchor_min = rect.anchor_max = glm::vec2(0.0F);
        rect.pivot = glm::vec2(0.0F);
        rect.anchored_position = min;
        rect.size_delta = size;
        return node;
    }
    // A button drawn by an image, with a counter of its clicks.
    platform::Button& MakeButton(platform::Node& parent, const std::string& name, glm::vec2 min,
                                 glm::vec2 size, int* clicks) {
        platform::Node& node = Box(parent, name, min, size);
        node.AddComponent<platform::Image>();
        auto& button = node.AddComponent<platform::Button>();
        button.OnClick.AddListener([clicks] { ++*clicks; });
        return button;
    }

    platform::Node* canvas_node_ = nullptr;
    platform::Canvas* canvas_ = nullptr;

  private:
    platform::ScreenMetrics saved_screen_;
};

}  // namespace scene_test
