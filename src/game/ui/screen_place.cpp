// Screen-point placement of interface nodes anchored at their parent's top-left corner.
#include "game/ui/screen_place.h"

#include "platform/widgets.h"

#include "game/core/safeguards.h"

namespace starhold::ui {

// Turns a point in screen pixels into an anchored position for a node pinned to its parent's
// top-left corner. The nearest canvas at or above the node gives the scale, and the parent's
// corner is then taken off in canvas units. Placing writes only the anchored position, so the
// node's anchors must already be at that corner.
float CanvasScaleOf(const platform::Node& node) {
    for (const platform::Node* at = &node; at != nullptr; at = at->Parent()) {
        if (const auto* canvas = at->GetComponent<platform::Canvas>()) {
            return canvas->ScaleFactor();
        }
    }
    return 1.0F;
}

glm::vec2 ScreenPosition(const platform::Node& node) {
    glm::vec2 center{0.0F};
    platform::ScreenCenter(node, center);
    return center;
}

glm::vec2 AnchoredPositionFor(const platform::Node& node, glm::vec2 screen_px) {
    const float scale = CanvasScaleOf(node);
    const glm::vec2 canvas_point = screen_px / (scale > 0.0F ? scale : 1.0F);
    const platform::Node* parent = node.Parent();
    const auto* parent_rect = parent != nullptr ? parent->GetComponent<platform::RectTransform>() : nullptr;
    // A canvas node covers the whole canvas from its origin.
    if (parent_rect == nullptr || parent->GetComponent<platform::Canvas>() != nullptr) {
        return canvas_point;
    }
    // At scale 2, pixel (400, 600) is canvas point (200, 300); with the parent's corner at (50,
    // 100) the result is (150, 200).
    return canvas_point - parent_rect->CanvasRect().min;
}

void PlaceAtScreenPoint(platform::Node& node, glm::vec2 screen_px) {
    if (auto* rect = node.GetComponent<platform::RectTransform>()) {
        rect->anchored_position = AnchoredPositionFor(node, screen_px);
    }
}

}  // namespace starhold::ui
