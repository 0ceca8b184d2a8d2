// Taps on a main planet: what a tap pays and does to the view, and the hint that asks for the first tap.
#include <cstdint>

#include <glm/vec2.hpp>

#include "platform/widgets.h"

#include "game/core/base.h"
#include "game/economy/planet.h"
#include "game/economy/planet_math.h"
#include "game/map/planet_base.h"
#include "game/services/localize.h"
#include "game/services/my_play_services.h"
#include "game/ui/planet_centre_panel.h"

#include "game/core/safeguards.h"

namespace starhold {

namespace {

constexpr float kTapSpin = 3.0F;  // added to the spin speed by each tap
constexpr float kTapShake = 1.01F;
constexpr double kTapSaveDelaySeconds = 2.0;
constexpr int64_t kTapHintMaxBalance = 9;  // a balance above this means the player found the taps

}  // namespace

void Planet::Tap(glm::vec2 pos) {
    Base* base = Base::script;
    const float bonus = base != nullptr ? base->TAPbonusTotal : 0.0F;
    const int64_t amount = economy::TruncateToInt64(static_cast<double>(click_dps * (bonus + 1.0F)));
    Base::PlaySound("grab1");
    if (base != nullptr) {
        base->PopScoreText(static_cast<int32_t>(amount), pos, 1.0F, false);
    }
    AddPermanentScore(amount, false);
    if (base != nullptr) {
        base->UpdateBuildingsButtons();
    }
    spin_speed += kTapSpin;
    Shake(kTapShake);
    if (base != nullptr) {
        platform::Text* lock = base->Centre().PlanetLockText;
        if (lock != nullptr && lock->GetNode().ActiveSelf()) {
            lock->GetNode().SetActive(false);
        }
        base->CheckFirstTapHint();
    }
    if (MyPlayServices::Instance != nullptr) {
        MyPlayServices::Instance->PrepareDelayedSave(kTapSaveDelaySeconds);
    }
}

void BaseEconomy::CheckFirstTapHint() {
    const PlanetCentrePanel& centre = Centre();
    if (centre.TapHint == nullptr) {
        return;
    }
    const Planet* first = mainPlanets[0];
    const PlanetBase* shown = CurrentPlanet();
    const bool show = first != nullptr && first->planetBase != nullptr && shown == first->planetBase &&
                      shown->IsPlayerOwned() && first->BuildingCount(0) == 0 &&
                      first->PermanentScore() <= kTapHintMaxBalance;
    if (show && centre.TapHintText != nullptr) {
        centre.TapHintText->text = Localize("tapToGetRes");
    }
    centre.TapHint->SetActive(show);
}

}  // namespace starhold
