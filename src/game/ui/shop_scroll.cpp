// Dragging the shop's items strip sideways, and keeping a swipe from clicking the buy buttons under it.
#include "game/ui/shop_scroll.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "platform/input.h"
#include "platform/services.h"

#include "game/core/safeguards.h"

namespace starhold {

namespace {

// Follows one finger across the viewport and moves the content left by a clamped offset in canvas
// units. A touch that begins inside is tracked first and becomes a drag only past the threshold;
// the buttons under it are then switched off until the finger lifts, the touch is cancelled or the
// component is disabled. Touches are in pixels, so each step is divided by the canvas scale.
float CanvasScale(const platform::Node& node) {
    for (const platform::Node* at = &node; at != nullptr; at = at->Parent()) {
        if (const auto* canvas = at->GetComponent<platform::Canvas>()) {
            return canvas->ScaleFactor();
        }
    }
    return 1.0F;
}

float Width(const platform::Node* node) {
    const auto* rect = node != nullptr ? node->GetComponent<platform::RectTransform>() : nullptr;
    return rect != nullptr ? rect->CanvasRect().Size().x : 0.0F;
}

}  // namespace

float ShopScroll::MaxOffset() const {
    // Content 2000 wide in a viewport of 1080 gives 920. Missing content counts as width 0, so the
    // offset then stays at 0.
    return std::max(0.0F, Width(content) - Width(&GetNode()));
}

void ShopScroll::SetOffset(float offset) {
    offset_ = std::clamp(offset, 0.0F, MaxOffset());
    if (auto* rect = content != nullptr ? content->GetComponent<platform::RectTransform>() : nullptr) {
        rect->anchored_position.x = -offset_;
    }
}

void ShopScroll::Update() {
    const platform::Input* input = platform::Current().input;
    const auto* viewport = GetNode().GetComponent<platform::RectTransform>();
    if (viewport == nullptr) {
        return;
    }
    for (int i = 0; i < input->TouchCount(); ++i) {
        const platform::Touch touch = input->GetTouch(i);
        // Only one finger is followed at a time; others are ignored until it is released.
        if (!tracking_) {
            if (touch.phase == platform::TouchPhase::Began &&
                viewport->ScreenRect().Contains(touch.position)) {
                tracking_ = true;
                finger_id_ = touch.finger_id;
                start_px_ = touch.position;
                last_px_ = touch.position;
            }
            continue;
        }
        if (touch.finger_id != finger_id_) {
            continue;
        }
        // The distance counts in every direction, so a vertical move also starts a drag and holds
        // back the click.
        if (!dragging_ && glm::distance(touch.position, start_px_) > kDragThreshold) {
            StartDrag();
        }
        if (dragging_) {
            // The finger moving left pulls the strip left: the offset grows.
            SetOffset(offset_ + (last_px_.x - touch.position.x) / CanvasScale(GetNode()));
        }
        // Updated before the threshold is passed too, so the strip starts with the latest step
        // instead of jumping by the whole distance. At scale 2, moving from x 300 to 280 adds 10
        // to the offset.
        last_px_ = touch.position;
        if (touch.phase == platform::TouchPhase::Ended || touch.phase == platform::TouchPhase::Canceled) {
            EndDrag();
        }
    }
}

void ShopScroll::OnDisable() {
    // A disabled strip may miss the release, which would leave its buttons switched off.
    EndDrag();
}

void ShopScroll::StartDrag() {
    dragging_ = true;
    if (content == nullptr) {
        return;
    }
    for (platform::Button* button : content->GetComponentsInChildren<platform::Button>(true)) {
        // Buttons that were already off are not recorded, so ending the drag does not enable them.
        if (button->interactable) {
            button->interactable = false;
            held_buttons_.emplace_back(button, button->GetNode().LifeToken());
        }
    }
}

// The release that ends a drag was seen by the buttons earlier in this frame, so they are switched back on
// only now.
void ShopScroll::EndDrag() {
    for (auto& [button, alive] : held_buttons_) {
        // An expired token means the button's node is gone and the pointer must not be used.
        if (!alive.expired()) {
            button->interactable = true;
        }
    }
    held_buttons_.clear();
    tracking_ = false;
    dragging_ = false;
}

}  // namespace starhold
