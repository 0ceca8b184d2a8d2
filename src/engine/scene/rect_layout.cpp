// Interface layout: canvas scaling to the screen, anchored rects through the parents, the safe area.
#include <algorithm>
#include <cmath>

#include "engine/scene/ui_tree.h"
#include "platform/widgets.h"

namespace platform {

namespace {

constexpr glm::vec2 kDefaultParentSize{1080.0F, 1920.0F};  // canvas units, for nodes outside any canvas

// The rect children of `node` are laid out in: the canvas itself, the node's own rect, or (for plain nodes
// without a RectTransform) the rect of the nearest laid-out ancestor.
Rect ContainerRect(const Node* node) {
    for (; node != nullptr; node = node->Parent()) {
        if (const Canvas* canvas = node->GetComponent<Canvas>()) {
            return {{0.0F, 0.0F}, canvas->SizeInUnits()};
        }
        if (const RectTransform* rect = node->GetComponent<RectTransform>()) {
            return rect->CanvasRect();
        }
    }
    return {{0.0F, 0.0F}, kDefaultParentSize};
}

}  // namespace

// One shared object handed out by reference; a change to it shows in the next layout query, as the
// functions here work out their results on each call.
ScreenMetrics& Screen() {
    static ScreenMetrics metrics;
    return metrics;
}

float Canvas::ScaleFactor() const {
    const glm::vec2 screen = Screen().size_px;
    // A missing size gives scale 1, which keeps zero out of the logarithms and out of the
    // divisions by the scale.
    if (reference_resolution.x <= 0.0F || reference_resolution.y <= 0.0F || screen.x <= 0.0F ||
        screen.y <= 0.0F) {
        return 1.0F;
    }
    if (expand) {
        // The smaller ratio makes the whole reference area fit: a 1080x2400 screen with reference
        // 1080x1920 gives min(1, 1.25) = 1, and the canvas is then 1080x2400 units.
        return std::min(screen.x / reference_resolution.x, screen.y / reference_resolution.y);
    }
    const float log_width = std::log(screen.x / reference_resolution.x);
    const float log_height = std::log(screen.y / reference_resolution.y);
    // Blending logarithms makes opposite ratios cancel out: 2 and 0.5 at a match of 0.5 give 1,
    // where a plain average would give 1.25. A match of 0 uses the width alone, 1 the height
    // alone.
    return std::exp(log_width + (log_height - log_width) * match_width_or_height);
}

glm::vec2 Canvas::SizeInUnits() const {
    return Screen().size_px / ScaleFactor();
}

Rect Canvas::CanvasToScreen(const Rect& rect) const {
    const float scale = ScaleFactor();
    return {rect.min * scale, rect.max * scale};
}

glm::vec2 Canvas::ScreenToCanvas(glm::vec2 screen_point) const {
    return screen_point / ScaleFactor();
}

// The pivot is left alone: with the size equal to the parent's and no offset, it drops out of the
// result.
void RectTransform::Stretch() {
    anchor_min = glm::vec2(0.0F);
    anchor_max = glm::vec2(1.0F);
    anchored_position = glm::vec2(0.0F);
    size_delta = glm::vec2(0.0F);
}

// A canvas node fills the canvas and a SafeArea node takes the safe area, both ignoring their own
// anchors. Other nodes resolve through ContainerRect, which calls back here for the parent and so
// climbs the tree.
Rect RectTransform::CanvasRect() const {
    const Node& node = GetNode();
    if (const Canvas* canvas = node.GetComponent<Canvas>()) {
        return {{0.0F, 0.0F}, canvas->SizeInUnits()};
    }
    if (node.GetComponent<SafeArea>() != nullptr) {
        const Canvas* canvas = engine::EnclosingCanvas(node);
        const float scale = canvas != nullptr ? canvas->ScaleFactor() : 1.0F;
        const Rect& safe = Screen().safe_area_px;
        return {safe.min / scale, safe.max / scale};
    }
    return RectIn(ContainerRect(node.Parent()));
}

// The pivot is the point that stays put when size_delta changes. On one axis, a parent from 0 to
// 100, anchors 0 and 1, size_delta -20 and pivot 0.5 give size 80 and pivot point 50, so the rect
// runs from 10 to 90.
Rect RectTransform::RectIn(const Rect& parent) const {
    const glm::vec2 parent_size = parent.Size();
    const glm::vec2 anchor_low = parent.min + anchor_min * parent_size;
    const glm::vec2 anchor_high = parent.min + anchor_max * parent_size;
    const glm::vec2 size = anchor_high - anchor_low + size_delta;
    const glm::vec2 pivot_at = anchor_low + (anchor_high - anchor_low) * pivot + anchored_position;
    const glm::vec2 min = pivot_at - pivot * size;
    return {min, min + size};
}

Rect RectTransform::ScreenRect() const {
    const Canvas* canvas = engine::EnclosingCanvas(GetNode());
    const Rect rect = CanvasRect();
    // Without a canvas, units are taken as pixels.
    return canvas != nullptr ? canvas->CanvasToScreen(rect) : rect;
}

// Returns false and leaves center untouched when the node has no RectTransform.
bool ScreenCenter(const Node& node, glm::vec2& center) {
    const RectTransform* rect = node.GetComponent<RectTransform>();
    if (rect == nullptr) {
        return false;
    }
    center = rect->ScreenRect().Center();
    return true;
}

}  // namespace platform

namespace engine {

// The search starts at the node itself, so a canvas node gets its own canvas, and the nearest one
// wins when canvases are nested.
const platform::Canvas* EnclosingCanvas(const platform::Node& node) {
    for (const platform::Node* at = &node; at != nullptr; at = at->Parent()) {
        if (const auto* canvas = at->GetComponent<platform::Canvas>()) {
            return canvas;
        }
    }
    return nullptr;
}

}  // namespace engine
