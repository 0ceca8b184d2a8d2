// Layout of the trader ship's panel (its button with the seconds counter, the goods and the owner's two
// info panels, which all travel with it, and the points ships fly between) and its look-up.
#include "game/ui/trader_ship_panel.h"

#include <string>

#include "platform/widgets.h"

#include "game/economy/trader_ship_button.h"
#include "game/ui/ui_kit.h"

#include "game/core/safeguards.h"

namespace starhold {

namespace {

constexpr int kGoodsIcons = 10;  // one per 10 hit points
constexpr int kGoodsPerRow = 5;  // two rows, no wider than the ship
constexpr int kGoodsRows = kGoodsIcons / kGoodsPerRow;
constexpr float kGoodsIconSize = 30.0F;
constexpr glm::vec2 kShipSize{200.0F, 200.0F};  // a big target for a finger
constexpr glm::vec2 kCounterSize{150.0F, 52.0F};
constexpr glm::vec2 kInfoSize{340.0F, 84.0F};
constexpr float kGap = 6.0F;
const platform::Color kInvisible{1.0F, 1.0F, 1.0F, 0.0F};

// Where ships come from (off the left and right edges, two heights each) and the point in front of the
// planet they head for, as fractions of the panel (y down) and offsets in canvas units.
struct Point {
    glm::vec2 anchor;
    glm::vec2 offset;
};
// The upper ones low enough that the ship's counter stays clear of the planet's header.
constexpr Point kStartPoints[] = {{{0.0F, 0.40F}, {-90.0F, 0.0F}},
                                  {{1.0F, 0.42F}, {90.0F, 0.0F}},
                                  {{0.0F, 0.58F}, {-90.0F, 0.0F}},
                                  {{1.0F, 0.55F}, {90.0F, 0.0F}}};
constexpr Point kTarget{{0.5F, 0.46F}, {120.0F, 0.0F}};

// The component of the first node of that name under `parent`.
template <class T>
T* FindComponent(platform::Node* parent, std::string_view name) {
    platform::Node* node = parent != nullptr ? parent->Find(name) : nullptr;
    return node != nullptr ? node->GetComponent<T>() : nullptr;
}

std::string StartPoint(int index) {
    return std::string(TraderShipPanel::kStartPoint) + std::to_string(index);
}

void BuildPoint(platform::Node& panel, std::string_view name, const Point& point) {
    ui::Box(panel, name, point.anchor, {0.5F, 0.5F}, point.offset, {2.0F, 2.0F});
}

// The owner of the ship, travelling with it: below the ship and its goods (`below`) or above its counter.
void BuildInfoPanel(platform::Node& ship, std::string_view name, bool below) {
    const float goods_height = kGoodsIconSize * static_cast<float>(kGoodsRows);
    platform::Node& info =
        below ? ui::Box(ship, name, {0.5F, 1.0F}, {0.5F, 0.0F}, {0.0F, goods_height + 2.0F * kGap}, kInfoSize)
              : ui::Box(ship, name, {0.5F, 0.0F}, {0.5F, 1.0F}, {0.0F, -(kCounterSize.y + 3.0F * kGap)},
                        kInfoSize);
    ui::Picture(info, "ui/panel_small", ui::kWindowPanel).raycast_target = false;
    platform::Node& picture = ui::Box(info, TraderShipPanel::kInfoPicture, {0.0F, 0.5F}, {0.0F, 0.5F},
                                      {10.0F, 0.0F}, {68.0F, 68.0F});
    ui::Picture(picture, "icon/civ/0").raycast_target = false;
    platform::Node& name_node = ui::Box(info, TraderShipPanel::kInfoName, {0.0F, 0.5F}, {0.0F, 0.5F},
                                        {88.0F, 0.0F}, {kInfoSize.x - 98.0F, kInfoSize.y - 12.0F});
    ui::Label(name_node, "", 32, platform::TextAlignment::MiddleLeft, ui::kGold);
    info.SetActive(false);
}

void BuildShipButton(platform::Node& parent) {
    platform::Node& ship =
        ui::Box(parent, TraderShipPanel::kButton, {0.0F, 0.0F}, {0.5F, 0.5F}, {0.0F, 0.0F}, kShipSize);
    ui::MakeButton(ship, kInvisible);  // the whole box catches the finger, only the picture shows
    ship.AddComponent<platform::PointerEvents>();
    ship.AddComponent<CargoShipButton>();
    platform::Node& root = ui::Fill(ship, TraderShipPanel::kShipImageRoot);
    ui::Picture(ui::Fill(root, TraderShipPanel::kShipImage, 24.0F), "icon/trader").raycast_target = false;
    // The seconds until the ship leaves, marked with a clock.
    platform::Node& counter = ui::Box(ship, "Strike", {0.5F, 0.0F}, {0.5F, 1.0F}, {0.0F, kGap}, kCounterSize);
    ui::Picture(counter, "ui/panel_small", ui::kPanelDark).raycast_target = false;
    ui::Picture(ui::Box(counter, "Icon", {0.0F, 0.5F}, {0.0F, 0.5F}, {10.0F, 0.0F}, {38.0F, 38.0F}),
                "icon/time")
        .raycast_target = false;
    ui::Label(ui::Box(counter, TraderShipPanel::kStrikeText, {0.0F, 0.5F}, {0.0F, 0.5F}, {56.0F, 0.0F},
                      {kCounterSize.x - 66.0F, kCounterSize.y - 8.0F}),
              "8", 36);
    const float row_width = static_cast<float>(kGoodsPerRow) * kGoodsIconSize;
    const auto rows = static_cast<float>(kGoodsRows);
    platform::Node& goods = ui::Box(ship, TraderShipPanel::kGoods, {0.5F, 1.0F}, {0.5F, 0.0F}, {0.0F, kGap},
                                    {row_width, rows * kGoodsIconSize});
    for (int i = 0; i < kGoodsIcons; ++i) {
        const int column_index = i % kGoodsPerRow;
        const int row_index = i / kGoodsPerRow;
        const auto column = static_cast<float>(column_index);
        const auto row = static_cast<float>(row_index);
        platform::Node& icon = ui::Box(goods, "Good" + std::to_string(i), {0.0F, 0.0F}, {0.0F, 0.0F},
                                       {column * kGoodsIconSize, row * kGoodsIconSize},
                                       {kGoodsIconSize - 2.0F, kGoodsIconSize - 2.0F});
        ui::Picture(icon, "icon/currency/0").raycast_target = false;
    }
    // A ship from the upper half of the screen heads down toward the planet: its owner shows under it; one
    // from the lower half has its owner above.
    BuildInfoPanel(ship, TraderShipPanel::kInfoUpper, true);
    BuildInfoPanel(ship, TraderShipPanel::kInfoLower, false);
    ship.SetActive(false);
}

}  // namespace

void TraderShipPanel::Build(platform::Node& safe_area) {
    platform::Node& panel = ui::Fill(safe_area, kRoot);
    int index = 0;
    for (const Point& point : kStartPoints) {
        BuildPoint(panel, StartPoint(index++), point);
    }
    BuildPoint(panel, kTargetPoint, kTarget);
    BuildShipButton(panel);
}

bool TraderShipPanel::Lookup(platform::Node* safe_area) {
    platform::Node* panel = safe_area != nullptr ? safe_area->Find(kRoot) : nullptr;
    if (panel == nullptr) {
        return false;
    }
    EnemyStartPoints.clear();
    for (int i = 0;; ++i) {
        platform::Node* point = panel->Find(StartPoint(i));
        if (point == nullptr) {
            break;
        }
        EnemyStartPoints.push_back(point);
    }
    EnemyTargetPoint = panel->Find(kTargetPoint);
    EnemyButton = FindComponent<platform::Button>(panel, kButton);
    EnemyShipImageRoot = panel->Find(kShipImageRoot);
    EnemyShipImage = FindComponent<platform::Image>(EnemyShipImageRoot, kShipImage);
    EnemyStrikeText = FindComponent<platform::Text>(panel, kStrikeText);
    EnemyInfo_Upper = panel->Find(kInfoUpper);
    EnemyInfo_Lower = panel->Find(kInfoLower);
    EnemyGoods.clear();
    if (platform::Node* goods = panel->Find(kGoods)) {
        for (size_t i = 0; i < goods->ChildCount(); ++i) {
            if (auto* icon = goods->Child(i).GetComponent<platform::Image>()) {
                EnemyGoods.push_back(icon);
            }
        }
    }
    return true;
}

void TraderShipPanel::AlignInfoPanel(platform::Node* info, bool from_left) {
    auto* rect = info != nullptr ? info->GetComponent<platform::RectTransform>() : nullptr;
    if (rect == nullptr) {
        return;
    }
    const float side = from_left ? 0.0F : 1.0F;
    rect->anchor_min.x = side;
    rect->anchor_max.x = side;
    rect->pivot.x = side;
}

void TraderShipPanel::UseInfoPanel(platform::Node* info) {
    EnemyName = FindComponent<platform::Text>(info, kInfoName);
    EnemyImage = FindComponent<platform::Image>(info, kInfoPicture);
}

}  // namespace starhold
