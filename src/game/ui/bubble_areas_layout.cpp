// The bubble areas under the planet view's interface: one per main planet, one for rebels, one for protein.
#include <string>

#include "game/economy/bubble.h"
#include "game/economy/bubble_spawner.h"
#include "game/ui/planet_view_layout.h"
#include "game/ui/smooth_random_move.h"
#include "game/ui/ui_kit.h"

#include "game/core/safeguards.h"

namespace starhold {

namespace {

constexpr int kBubblesPerArea = 8;
const glm::vec2 kBubbleSize{170.0F, 170.0F};  // canvas units at scale 1
const platform::Color kBubbleTint{0.80F, 0.92F, 1.0F, 0.90F};

// A bubble: the shell catches the finger, the icon and the amount are drawn over it.
void AddBubble(platform::Node& area, int index, bool evil) {
    platform::Node& node = ui::Box(area, "Bubble" + std::to_string(index), {0.0F, 0.0F}, {0.5F, 0.5F},
                                   {0.0F, 0.0F}, kBubbleSize);
    ui::Picture(node, "fx/bubble", kBubbleTint);
    node.AddComponent<platform::Button>();
    node.AddComponent<platform::PointerEvents>();
    node.AddComponent<SmoothRandomMove>();
    if (evil) {
        node.AddComponent<EvilBubble>();
    } else {
        node.AddComponent<moneyBubble>();
    }
    // The icon and the text stretch with the bubble's size.
    platform::Node& icon = ui::Fill(node, "Icon");
    auto& icon_rect = *icon.GetComponent<platform::RectTransform>();
    icon_rect.anchor_min = {0.28F, 0.14F};
    icon_rect.anchor_max = {0.72F, 0.58F};
    ui::Picture(icon, evil ? "icon/cloud/2" : "icon/currency/0", ui::kText).raycast_target = false;
    platform::Node& text = ui::Fill(node, "Text");
    auto& text_rect = *text.GetComponent<platform::RectTransform>();
    text_rect.anchor_min = {0.05F, 0.56F};
    text_rect.anchor_max = {0.95F, 0.90F};
    ui::Label(text, "", evil ? 26 : 34);
    node.AddComponent<Bubble>();
    node.SetActive(false);
}

platform::Node& AddArea(platform::Node& root, const std::string& name, bool evil) {
    platform::Node& area = ui::Fill(root, name);
    for (int i = 0; i < kBubblesPerArea; ++i) {
        AddBubble(area, i, evil);
    }
    area.AddComponent<BubbleSpawner>();
    return area;
}

}  // namespace

void BuildBubbleAreas(platform::Node& safe_area) {
    platform::Node& root = ui::Fill(safe_area, "Bubbles");
    for (int k = 0; k < 5; ++k) {
        AddArea(root, "_bubbles_root0" + std::to_string(k), false);
    }
    // Rebels and protein also show on colony views, where the main planets' areas are hidden.
    AddArea(safe_area, "BubblesColonyEvil", true).SetActive(false);
    AddArea(safe_area, "BubblesProtein", false).SetActive(false);
}

}  // namespace starhold
