// The bubble areas' layout (eight bubbles in each) and their look-up.
#include "game/ui/bubble_areas_panel.h"

#include <string>

#include "platform/services.h"

#include "game/economy/bubble.h"
#include "game/economy/bubble_spawner.h"
#include "game/ui/bottom_bar_panel.h"
#include "game/ui/build_buttons_panel.h"
#include "game/ui/planet_header_panel.h"
#include "game/ui/smooth_random_move.h"
#include "game/ui/ui_kit.h"

#include "game/core/safeguards.h"

namespace starhold {

namespace {

constexpr int kBubblesPerArea = 8;
// The bubbles' room around the planet (canvas units): below the header and the storage's "full" line under
// it, above the building buttons, inside the column.
constexpr float kRoomTop = PlanetHeaderPanel::kTop + PlanetHeaderPanel::kHeight + 30.0F;
constexpr float kRoomBottom =
    BottomBarPanel::kHeight + BuildButtonsPanel::kAboveBottomBar + BuildButtonsPanel::kHeight + 8.0F;
constexpr float kRoomWidth = ui::kColumnWidth - 32.0F;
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

// The room around the planet, clear of the header and the building buttons.
platform::Node& AroundThePlanet(platform::Node& parent, std::string_view name) {
    return ui::Column(parent, name, kRoomWidth, kRoomTop, kRoomBottom);
}

platform::Node& AddArea(platform::Node& parent, std::string_view name, bool evil, bool own_room) {
    platform::Node& area = own_room ? AroundThePlanet(parent, name) : ui::Fill(parent, name);
    for (int i = 0; i < kBubblesPerArea; ++i) {
        AddBubble(area, i, evil);
    }
    area.AddComponent<BubbleSpawner>();
    return area;
}

BubbleSpawner* SpawnerIn(platform::Node* root, std::string_view name) {
    platform::Node* area = root != nullptr ? root->Find(name) : nullptr;
    BubbleSpawner* spawner = area != nullptr ? area->GetComponent<BubbleSpawner>() : nullptr;
    if (spawner == nullptr) {
        platform::LogError("Bubble area " + std::string(name) + " not found");
    }
    return spawner;
}

}  // namespace

void BubbleAreasPanel::Build(platform::Node& safe_area) {
    platform::Node& root = AroundThePlanet(safe_area, kRoot);
    for (int k = 0; k < kResourceAreas; ++k) {
        AddArea(root, std::string(kResourceArea) + std::to_string(k), false, false);
    }
    // Rebels and protein also show on colony views, where the main planets' areas are hidden.
    AddArea(safe_area, kEvil, true, true).SetActive(false);
    AddArea(safe_area, kProtein, false, true).SetActive(false);
}

bool BubbleAreasPanel::Lookup(platform::Node* safe_area) {
    BubblesRoot = safe_area != nullptr ? safe_area->Find(kRoot) : nullptr;
    if (BubblesRoot == nullptr) {
        BubblesRoot = platform::Current().scenes->FindByName(kRoot);
    }
    if (BubblesRoot == nullptr) {
        platform::LogError("Bubble areas not found");
        return false;
    }
    for (int k = 0; k < kResourceAreas; ++k) {
        resourceBubbles[static_cast<size_t>(k)] =
            SpawnerIn(BubblesRoot, std::string(kResourceArea) + std::to_string(k));
    }
    platform::Node* areas = BubblesRoot->Parent() != nullptr ? BubblesRoot->Parent() : BubblesRoot;
    evilBubbles = SpawnerIn(areas, kEvil);
    proteinBubbles = SpawnerIn(areas, kProtein);
    return true;
}

}  // namespace starhold
