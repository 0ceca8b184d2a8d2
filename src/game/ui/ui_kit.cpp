// Widget builders shared by every panel of the interface.
#include "game/ui/ui_kit.h"

#include <algorithm>

#include "game/core/safeguards.h"

namespace starhold::ui {

// Both anchors take the same point, so size_delta is the node's whole size and does not depend on
// the parent's. Callers add pictures and text to the node returned.
platform::Node& Box(platform::Node& parent, std::string_view name, glm::vec2 anchor, glm::vec2 pivot,
                    glm::vec2 position, glm::vec2 size) {
    platform::Node& node = parent.AddChild(std::string(name));
    auto& rect = node.AddComponent<platform::RectTransform>();
    rect.anchor_min = anchor;
    rect.anchor_max = anchor;
    rect.pivot = pivot;
    rect.anchored_position = position;
    rect.size_delta = size;
    return node;
}

platform::Node& Fill(platform::Node& parent, std::string_view name, float inset) {
    platform::Node& node = parent.AddChild(std::string(name));
    auto& rect = node.AddComponent<platform::RectTransform>();
    rect.Stretch();
    // On stretched anchors the size is added to the parent's, so an inset of 10 makes the node 20
    // units narrower and lower, 10 on each side.
    rect.size_delta = {-2.0F * inset, -2.0F * inset};
    return node;
}

platform::Node& Column(platform::Node& parent, std::string_view name, float width, float top, float bottom) {
    platform::Node& node = parent.AddChild(std::string(name));
    auto& rect = node.AddComponent<platform::RectTransform>();
    // The anchors meet across the width and spread over the height, so x takes a real width while
    // y takes a difference from the parent. In a parent 1920 high, a top of 100 and a bottom of
    // 200 give a height of 1620, from 100 down to 1720.
    rect.anchor_min = {0.5F, 0.0F};
    rect.anchor_max = {0.5F, 1.0F};
    rect.pivot = {0.5F, 0.0F};
    rect.anchored_position = {0.0F, top};
    rect.size_delta = {width, -(top + bottom)};
    return node;
}

platform::Image& Picture(platform::Node& node, const std::string& sprite, platform::Color color) {
    auto& image = node.AddComponent<platform::Image>();
    image.sprite = sprite;
    image.color = color;
    return image;
}

platform::Text& Label(platform::Node& node, const std::string& text, int font_size,
                      platform::TextAlignment alignment, platform::Color color) {
    auto& label = node.AddComponent<platform::Text>();
    label.text = text;
    label.font_size = font_size;
    label.alignment = alignment;
    label.color = color;
    label.outline_width = 2.0F;
    label.outline_color = kOutline;
    label.wrap = false;
    label.shrink_to_fit = true;
    // Cut to whole units, with 12 as the lowest limit: size 54 may shrink to 32, while size 16
    // stops at 12, not 9.
    label.min_font_size = std::max(12, static_cast<int>(static_cast<float>(font_size) * kShrinkFloor));
    return label;
}

platform::Text& Paragraph(platform::Node& node, const std::string& text, int font_size,
                          platform::TextAlignment alignment, platform::Color color) {
    platform::Text& paragraph = Label(node, text, font_size, alignment, color);
    // Set after Label, which turns wrapping off; outline and shrink limit stay as Label chose
    // them.
    paragraph.wrap = true;
    return paragraph;
}

platform::Button& MakeButton(platform::Node& node, platform::Color color, const std::string& sprite) {
    Picture(node, sprite, color);
    return node.AddComponent<platform::Button>();
}

void Show(platform::Node* node, bool state) {
    if (node != nullptr) {
        node->SetActive(state);
    }
}

platform::Node& NewMark(platform::Node& parent, std::string_view name) {
    // The centre sits 8 units in from the corner and the half size is 22, so the mark sticks out
    // 14 units past the button's top and right edges.
    platform::Node& mark = Box(parent, name, {1.0F, 0.0F}, {0.5F, 0.5F}, {-8.0F, 8.0F}, {44.0F, 44.0F});
    Picture(mark, "ui/circle", kRed);
    Label(Fill(mark, "Text"), "!", 30);
    mark.SetActive(false);
    return mark;
}

}  // namespace starhold::ui
