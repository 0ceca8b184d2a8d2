// Buttons, sliders, scroll lists and dropdowns: values, clamping and change events.
#include <algorithm>
#include <cmath>

#include "platform/widgets.h"

namespace platform {

// Returns whether the click counted; a disabled or non-live button invokes nothing.
bool Button::Click() {
    if (!interactable || !IsLive()) {
        return false;
    }
    OnClick.Invoke();
    return true;
}

float Slider::Constrain(float value) const {
    // Keeps the upper bound from falling below the lower, which std::clamp requires. With min 5
    // and max 2 each value becomes 5.
    const float high = std::max(min_value, max_value);
    float constrained = std::clamp(value, min_value, high);
    if (whole_numbers) {
        constrained = std::round(constrained);
    }
    return constrained;
}

void Slider::SetValue(float value) {
    const float constrained = Constrain(value);
    // Compares after constraining, so dragging past the end is silent: at 10 in a range of 0 to
    // 10, SetValue(12) raises no event.
    if (constrained == value_) {
        return;
    }
    // Stored before the event so that listeners reading the slider see the new value.
    value_ = constrained;
    OnValueChanged.Invoke(value_);
}

void Slider::SetValueWithoutNotify(float value) {
    value_ = Constrain(value);
}

float Slider::NormalizedValue() const {
    const float range = max_value - min_value;
    // An empty or reversed range gives 0 instead of a division by zero. The clamp covers limits
    // changed after the value was set.
    return range > 0.0F ? std::clamp((value_ - min_value) / range, 0.0F, 1.0F) : 0.0F;
}

void Slider::SetValueFromScreenPoint(glm::vec2 screen_point) {
    const RectTransform* rect = GetNode().GetComponent<RectTransform>();
    if (rect == nullptr) {
        return;
    }
    const Rect screen = rect->ScreenRect();
    const float width = screen.Size().x;
    // Only x matters: in a rectangle from 100 to 300, x = 150 gives 0.25, which is 2.5 in a range
    // of 0 to 10. A rectangle without width selects the minimum.
    const float t = width > 0.0F ? std::clamp((screen_point.x - screen.min.x) / width, 0.0F, 1.0F) : 0.0F;
    SetValue(min_value + (max_value - min_value) * t);
}

// An explicitly set content wins; otherwise the first child serves, or null when there is none.
Node* ScrollList::Content() const {
    if (content != nullptr) {
        return content;
    }
    const Node& node = GetNode();
    return node.ChildCount() > 0 ? &node.Child(0) : nullptr;
}

float ScrollList::ContentHeight() const {
    const Node* items = Content();
    if (items == nullptr) {
        return 0.0F;
    }
    float height = 0.0F;
    int placed = 0;
    for (size_t i = 0; i < items->ChildCount(); ++i) {
        const Node& item = items->Child(i);
        const RectTransform* rect = item.GetComponent<RectTransform>();
        // Layout skips the same items; the two tests must agree or the height would not match the
        // placement.
        if (!item.ActiveSelf() || rect == nullptr) {
            continue;
        }
        // Spacing goes between items only: three items of 40 with spacing 10 make 140.
        height += rect->size_delta.y + (placed > 0 ? item_spacing : 0.0F);
        ++placed;
    }
    return height;
}

float ScrollList::MaxScroll() const {
    const RectTransform* rect = GetNode().GetComponent<RectTransform>();
    const float viewport = rect != nullptr ? rect->CanvasRect().Size().y : 0.0F;
    // Content of 140 in a viewport of 100 can scroll by 40; content that fits cannot scroll.
    return std::max(0.0F, ContentHeight() - viewport);
}

void ScrollList::Layout() {
    Node* items = Content();
    if (items == nullptr) {
        return;
    }
    // Items hang from the content's top edge, one under the other; their horizontal placement is kept.
    float y = 0.0F;
    for (size_t i = 0; i < items->ChildCount(); ++i) {
        Node& item = items->Child(i);
        RectTransform* rect = item.GetComponent<RectTransform>();
        if (!item.ActiveSelf() || rect == nullptr) {
            continue;
        }
        rect->anchor_min.y = 0.0F;
        rect->anchor_max.y = 0.0F;
        rect->pivot.y = 0.0F;
        rect->anchored_position.y = y;
        y += rect->size_delta.y + item_spacing;
    }
    if (RectTransform* content_rect = items->GetComponent<RectTransform>()) {
        content_rect->anchor_min.y = 0.0F;
        content_rect->anchor_max.y = 0.0F;
        content_rect->pivot.y = 0.0F;
        // y is not used here, as it includes spacing after the last item: 150 instead of 140 in
        // the case above.
        content_rect->size_delta.y = ContentHeight();
    }
    // Reapplies the offset because the content may have shrunk, which lowers the limit.
    SetScrollOffset(scroll_offset_);
}

void ScrollList::SetScrollOffset(float offset) {
    scroll_offset_ = std::clamp(offset, 0.0F, MaxScroll());
    Node* items = Content();
    if (items == nullptr) {
        return;
    }
    if (RectTransform* content_rect = items->GetComponent<RectTransform>()) {
        // Item positions grow downward, so a negative y moves the content up and reveals later
        // items.
        content_rect->anchored_position.y = -scroll_offset_;
    }
}

void Dropdown::SetValueWithoutNotify(int value) {
    // The cast comes before the subtraction, so an empty list gives -1 and not a wrapped unsigned
    // value; the next line then selects 0.
    const int last = static_cast<int>(options.size()) - 1;
    value_ = last < 0 ? 0 : std::clamp(value, 0, last);
}

void Dropdown::SetValue(int value) {
    const int before = value_;
    SetValueWithoutNotify(value);
    // Compares the clamped result, so an out-of-range request that ends on the current option
    // raises no event.
    if (value_ != before) {
        OnValueChanged.Invoke(value_);
    }
}

void Dropdown::SelectNext() {
    if (!options.empty()) {
        // Wraps around: with three options, 2 goes to 0. A single option stays selected without an
        // event.
        SetValue((value_ + 1) % static_cast<int>(options.size()));
    }
}

}  // namespace platform
