// The controller's side of the visiting trader ships: the panel, the ship's flight on screen, taps on it.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <glm/trigonometric.hpp>

#include "platform/clock.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/services.h"
#include "platform/widgets.h"

#include "game/core/base.h"
#include "game/economy/planet.h"
#include "game/economy/trader_ship.h"
#include "game/economy/trader_ship_button.h"
#include "game/map/civilization.h"
#include "game/map/rounding.h"
#include "game/ui/screen_place.h"
#include "game/ui/trader_ship_panel.h"

#include "game/ui/ui_kit.h"

#include "game/core/safeguards.h"

namespace starhold {

namespace {

// Used while the trader panel is not built: fractions of the screen (y down).
const std::vector<glm::vec2> kFallbackStartPoints{
    {-0.08F, 0.34F}, {1.08F, 0.38F}, {-0.08F, 0.58F}, {1.08F, 0.55F}};
// Scaled by the screen's pixel size: on a 1000 x 2000 screen this is the point (500, 920).
const glm::vec2 kFallbackTarget{0.5F, 0.46F};

}  // namespace

// The position in the list is the civilization id, so the names must stay in ascending order.
std::vector<std::string> BaseEconomy::DefaultCivilizationSprites() {
    std::vector<std::string> sprites;
    sprites.reserve(Civilization::kCount);
    for (int i = 0; i < Civilization::kCount; ++i) {
        sprites.push_back("icon/civ/" + std::to_string(i));
    }
    return sprites;
}

// None for an id without a picture; the player's own id stands for the last picture.
std::string BaseEconomy::GetEnemyCivilizationSprite(int id) const {
    if (id < 0 || static_cast<size_t>(id) >= civilizations_sprites.size()) {
        return {};
    }
    // The range check above has already ruled out an empty list, which back() requires.
    if (id == player_avatar_id) {
        return civilizations_sprites.back();
    }
    return civilizations_sprites[static_cast<size_t>(id)];
}

void BaseEconomy::PrepareTraderShip() {
    TraderShipPanel& panel = TraderShip();
    if (!panel.Lookup(safe_area_panel_)) {
        platform::LogWarning("Trader ship: no TraderShip panel; ships fly without a button");
        return;
    }
    if (panel.EnemyButton != nullptr) {
        // Reuses a CargoShipButton already on the node, so preparing the panel again does not
        // leave two of them auto-tapping.
        auto* cargo = panel.EnemyButton->GetComponent<CargoShipButton>();
        if (cargo == nullptr) {
            cargo = &panel.EnemyButton->GetNode().AddComponent<CargoShipButton>();
        }
        // Clicks go through the component rather than straight to EnemyButtonClick, so that its
        // delay can drop a click belonging to a touch that has just auto-tapped.
        panel.EnemyButton->OnClick.SetListener([cargo] { cargo->Click(); });
    }
    HideCurEnemy();
}

// Gives a point in screen pixels from either source. The panel's markers are preferred; without
// them one of the fallback fractions is used.
glm::vec2 BaseEconomy::RandomEnemyStartPoint() const {
    const TraderShipPanel& panel = TraderShip();
    platform::Random& random = *platform::Current().random;
    if (panel.EnemyStartPoints.empty()) {
        const auto index =
            static_cast<size_t>(random.RangeInt(0, static_cast<int>(kFallbackStartPoints.size())));
        // A fraction outside 0 to 1 starts the ship off screen: -0.08 on a screen 1000 pixels wide
        // is x = -80.
        return kFallbackStartPoints[index] * platform::Screen().size_px;
    }
    // The size is passed as the upper bound, which relies on RangeInt leaving that bound out; an
    // index equal to the size would read past the end.
    const int index = random.RangeInt(0, static_cast<int>(panel.EnemyStartPoints.size()));
    glm::vec2 point{0.0F};
    platform::ScreenCenter(*panel.EnemyStartPoints[static_cast<size_t>(index)], point);
    return point;
}

glm::vec2 BaseEconomy::EnemyTargetScreenPoint() const {
    const TraderShipPanel& panel = TraderShip();
    // The fallback is set first and stands when the panel has no target marker.
    glm::vec2 point = kFallbackTarget * platform::Screen().size_px;
    if (panel.EnemyTargetPoint != nullptr) {
        platform::ScreenCenter(*panel.EnemyTargetPoint, point);
    }
    return point;
}

// A ship of a planet that is not in view changes nothing on screen; the panel belongs to the
// current main planet alone.
void BaseEconomy::ShowEnemy(int id) {
    const Planet* current = CurrentMainPlanet();
    if (current != nullptr && current->id == id) {
        ShowCurEnemy();
    }
}

void BaseEconomy::ShowCurEnemy() {
    TraderShipPanel& panel = TraderShip();
    const Planet* planet = CurrentMainPlanet();
    // With no main planet in view, or no ship under way there, the widgets are hidden, so a ship
    // shown earlier for another planet does not linger.
    if (planet == nullptr || planet->enemy == nullptr || !planet->enemy->spawned) {
        HideCurEnemy();
        return;
    }
    const Enemy& ship = *planet->enemy;
    // An id beyond the sprite list keeps the picture the image already has.
    if (panel.EnemyShipImage != nullptr && static_cast<size_t>(ship.shipID) < trader_ship_sprites.size()) {
        panel.EnemyShipImage->sprite = trader_ship_sprites[static_cast<size_t>(ship.shipID)];
    }
    if (panel.EnemyButton != nullptr) {
        panel.EnemyButton->GetNode().SetActive(true);
        ui::PlaceAtScreenPoint(panel.EnemyButton->GetNode(), ship.curPos);
    }
    // The info panel sits on the half of the screen the ship comes from (y grows downwards).
    const bool from_upper_half = ship.startPos.y < platform::Screen().size_px.y / 2.0F;
    ui::Show(panel.EnemyInfo_Upper, from_upper_half);
    ui::Show(panel.EnemyInfo_Lower, !from_upper_half);
    // Comes before the name, picture and goods are filled in below, because there are two info
    // panels and those widgets have to be the ones of the panel just shown.
    panel.UseInfoPanel(from_upper_half ? panel.EnemyInfo_Upper : panel.EnemyInfo_Lower);
    TraderShipPanel::AlignInfoPanel(from_upper_half ? panel.EnemyInfo_Upper : panel.EnemyInfo_Lower,
                                    ship.startPos.x < platform::Screen().size_px.x / 2.0F);
    if (panel.EnemyName != nullptr) {
        panel.EnemyName->text = ship.title;
    }
    if (panel.EnemyImage != nullptr) {
        panel.EnemyImage->sprite = ship.sprite;
    }
    const std::string currency = CurrencySprite(planet->id);
    for (platform::Image* icon : panel.EnemyGoods) {
        icon->sprite = currency;
    }
    CurEnemyBarUpdate(ship.fly_end_time - static_cast<float>(platform::GameTime()));
}

void BaseEconomy::HideCurEnemy() {
    const TraderShipPanel& panel = TraderShip();
    if (panel.EnemyButton != nullptr) {
        panel.EnemyButton->GetNode().SetActive(false);
    }
    ui::Show(panel.EnemyInfo_Upper, false);
    ui::Show(panel.EnemyInfo_Lower, false);
}

void BaseEconomy::CurEnemyBarUpdate(float timeTillStrike) {
    const TraderShipPanel& panel = TraderShip();
    const Planet* planet = CurrentMainPlanet();
    // With no planet or ship the hit points count as 0, which hides all the goods icons.
    const float hp = planet != nullptr && planet->enemy != nullptr ? planet->enemy->hp : 0.0F;
    const auto count = static_cast<int64_t>(panel.EnemyGoods.size());
    // Hit points out of 100 become a number of icons, with halves going to the even number: of 5
    // icons, 50 points give 2.5 and show 2, while 70 give 3.5 and show 4.
    const int64_t shown = RoundHalfEven(static_cast<double>(hp) * static_cast<double>(count) / 100.0);
    for (int64_t i = 0; i < count; ++i) {
        panel.EnemyGoods[static_cast<size_t>(i)]->GetNode().SetActive(i < shown);
    }
    if (panel.EnemyStrikeText != nullptr) {
        // The cast drops the fraction, so 3.9 s reads 3, and a leg past its end reads 0 rather
        // than a negative number.
        panel.EnemyStrikeText->text = std::to_string(static_cast<int>(std::max(0.0F, timeTillStrike)));
    }
}

void BaseEconomy::EnemyButtonClick() {
    PlaySound("grab1");
    Planet* planet = CurrentMainPlanet();
    // Without a spawned ship a click has no effect beyond its sound.
    if (planet != nullptr && planet->enemy != nullptr && planet->enemy->spawned) {
        planet->EnemyHit(10.0F, true, true);
    }
}

// Derives the position from the time left instead of adding a step per frame, so uneven frame
// times do not make the ship drift from its leg.
void BaseEconomy::EnemyAnimUpdate(Planet& planet, float timeLeft) {
    const TraderShipPanel& panel = TraderShip();
    if (planet.enemy == nullptr) {
        return;
    }
    Enemy& ship = *planet.enemy;
    const float leg_seconds = ship.fly_end_time - ship.spawn_time;
    // Clamped so that a leg ends exactly at its end point (the way back is measured from there).
    const float t = leg_seconds > 0.0F ? std::clamp(1.0F - timeLeft / leg_seconds, 0.0F, 1.0F) : 1.0F;
    const glm::vec2 leg = ship.endPos - ship.startPos;
    // With 6 s left of an 8 s leg t is 0.25, so a flight from x = -80 to x = 500 has reached -80 +
    // 580 * 0.25 = 65.
    ship.curPos = ship.startPos + leg * t;
    // The position is updated before this exit, so a ship of a planet out of view keeps flying and
    // ShowCurEnemy can place it correctly once that planet is opened.
    if (!planet.IsCurrentPlanetView()) {
        return;
    }
    if (t > 0.0F && panel.EnemyButton != nullptr) {
        ui::PlaceAtScreenPoint(panel.EnemyButton->GetNode(), ship.curPos);
    }
    if (panel.EnemyShipImage != nullptr) {
        // The picture points up; turn it along the leg.
        const float heading_deg = glm::degrees(std::atan2(leg.y, leg.x));
        // With y growing downwards, a leg straight up has a heading of -90 and leaves the picture
        // unturned; a leg to the right has 0 and turns it by 90 degrees.
        panel.EnemyShipImage->GetNode().GetTransform().SetEulerDegrees({0.0F, 0.0F, 90.0F + heading_deg});
    }
    CurEnemyBarUpdate(timeLeft);
}

}  // namespace starhold
