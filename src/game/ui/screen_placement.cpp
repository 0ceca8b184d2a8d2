// Screen points to anchored positions: through the parent's rect on the canvas and on the screen.
#include "game/ui/screen_placement.h"

#include "platform/widgets.h"

#include "game/core/safeguards.h"

namespace starhold {

namespace {

// The offset from the parent's top-left corner in canvas units, or false without the rects.
bool OffsetInParent(platform::Node& node, glm::vec2 screen_px, platform::RectTransform*& rect,
                    glm::vec2& offset) {
    rect = node.GetComponent<platform::RectTransform>();
    const platform::Node* parent = node.Parent();
    const auto* parent_rect = parent != nullptr ? parent->GetComponent<platform::RectTransform>() : nullptr;
    if (rect == nullptr || parent_rect == nullptr) {
        return false;
    }
    const platform::Rect on_screen = parent_rect->ScreenRect();
    const platform::Rect on_canvas = parent_rect->CanvasRect();
    if (on_screen.Size().x <= 0.0F || on_screen.Size().y <= 0.0F) {
        return false;
    }
    offset = (screen_px - on_screen.min) * (on_canvas.Size() / on_screen.Size());
    return true;
}

}  // namespace

void PlaceAtScreenPoint(platform::Node& node, glm::vec2 screen_px) {
    platform::RectTransform* rect = nullptr;
    glm::vec2 offset{0.0F};
    if (OffsetInParent(node, screen_px, rect, offset)) {
        rect->anchor_min = glm::vec2(0.0F);
        rect->anchor_max = glm::vec2(0.0F);
        rect->anchored_position = offset;
    }
}

void PlaceAtScreenHeight(platform::Node& node, float screen_y_px) {
    platform::RectTransform* rect = nullptr;
    glm::vec2 offset{0.0F};
    if (OffsetInParent(node, {0.0F, screen_y_px}, rect, offset)) {
        rect->anchor_min.y = 0.0F;
        rect->anchor_max.y = 0.0F;
        rect->anchored_position.y = offset.y;
    }
}

}  // namespace starhold
