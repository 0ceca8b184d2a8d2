// Layout of the trader ship: its button (picture, goods row, seconds counter), the two info panels and the
// points ships fly between.
#include <string>

#include "platform/widgets.h"

#include "game/economy/cargo_ship_button.h"
#include "game/ui/planet_view_layout.h"
#include "game/ui/ui_kit.h"

#include "game/core/safeguards.h"

namespace starhold {

namespace {

constexpr int kGoodsIcons = 10;  // one per 10 hit points
constexpr float kGoodsIconSize = 30.0F;
constexpr glm::vec2 kShipSize{200.0F, 200.0F};  // a big target for a finger
constexpr glm::vec2 kInfoSize{470.0F, 110.0F};
constexpr float kInfoUpperTop = 600.0F;     // below the planet's header
constexpr float kInfoLowerBottom = 690.0F;  // above the building buttons and the bottom bar
const platform::Color kInvisible{1.0F, 1.0F, 1.0F, 0.0F};

// Where ships come from (off the left and right edges, two heights each) and the point in front of the
// planet they head for, as fractions of the panel (y down) and offsets in canvas units.
struct Point {
    const char* name;
    glm::vec2 anchor;
    glm::vec2 offset;
};
const Point kPoints[] = {
    {"EnemyStartPoint0", {0.0F, 0.34F}, {-90.0F, 0.0F}}, {"EnemyStartPoint1", {1.0F, 0.38F}, {90.0F, 0.0F}},
    {"EnemyStartPoint2", {0.0F, 0.58F}, {-90.0F, 0.0F}}, {"EnemyStartPoint3", {1.0F, 0.55F}, {90.0F, 0.0F}},
    {"EnemyTargetPoint", {0.5F, 0.46F}, {120.0F, 0.0F}},
};

void BuildInfoPanel(platform::Node& parent, const std::string& name, glm::vec2 anchor, glm::vec2 position) {
    platform::Node& info = ui::Box(parent, name, anchor, anchor, position, kInfoSize);
    ui::Picture(info, "ui/panel_small", ui::kPanel).raycast_target = false;
    platform::Node& picture =
        ui::Box(info, "Picture", {0.0F, 0.5F}, {0.0F, 0.5F}, {12.0F, 0.0F}, {86.0F, 86.0F});
    ui::Picture(picture, "icon/civ/0").raycast_target = false;
    platform::Node& name_node = ui::Box(info, "Name", {0.0F, 0.5F}, {0.0F, 0.5F}, {112.0F, 0.0F},
                                        {kInfoSize.x - 124.0F, kInfoSize.y - 12.0F});
    ui::Label(name_node, "", 36, platform::TextAlignment::MiddleLeft, ui::kGold);
    info.SetActive(false);
}

void BuildShipButton(platform::Node& parent) {
    platform::Node& ship =
        ui::Box(parent, "EnemyButton", {0.0F, 0.0F}, {0.5F, 0.5F}, {0.0F, 0.0F}, kShipSize);
    ui::MakeButton(ship, kInvisible);  // the whole box catches the finger, only the picture shows
    ship.AddComponent<platform::PointerEvents>();
    ship.AddComponent<CargoShipButton>();
    platform::Node& root = ui::Fill(ship, "ShipImageRoot");
    ui::Picture(ui::Fill(root, "ShipImage", 24.0F), "icon/trader").raycast_target = false;
    platform::Node& counter =
        ui::Box(ship, "Strike", {0.5F, 0.0F}, {0.5F, 1.0F}, {0.0F, 8.0F}, {140.0F, 52.0F});
    ui::Picture(counter, "ui/panel_small", ui::kPanelDark).raycast_target = false;
    ui::Label(ui::Fill(counter, "StrikeText"), "8", 36);
    const float row_width = static_cast<float>(kGoodsIcons) * kGoodsIconSize;
    platform::Node& goods =
        ui::Box(ship, "Goods", {0.5F, 1.0F}, {0.5F, 0.0F}, {0.0F, -6.0F}, {row_width, kGoodsIconSize});
    for (int i = 0; i < kGoodsIcons; ++i) {
        platform::Node& icon = ui::Box(goods, "Good" + std::to_string(i), {0.0F, 0.5F}, {0.0F, 0.5F},
                                       {static_cast<float>(i) * kGoodsIconSize, 0.0F},
                                       {kGoodsIconSize - 2.0F, kGoodsIconSize - 2.0F});
        ui::Picture(icon, "icon/currency/0").raycast_target = false;
    }
    ship.SetActive(false);
}

}  // namespace

void BuildTraderShipPanel(platform::Node& safe_area) {
    platform::Node& panel = ui::Fill(safe_area, "TraderShip");
    for (const Point& point : kPoints) {
        ui::Box(panel, point.name, point.anchor, {0.5F, 0.5F}, point.offset, {2.0F, 2.0F});
    }
    BuildInfoPanel(panel, "EnemyInfoUpper", {1.0F, 0.0F}, {-16.0F, kInfoUpperTop});
    BuildInfoPanel(panel, "EnemyInfoLower", {1.0F, 1.0F}, {-16.0F, -kInfoLowerBottom});
    BuildShipButton(panel);
}

}  // namespace starhold
