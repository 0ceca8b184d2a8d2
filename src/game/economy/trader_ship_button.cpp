// Auto-tapping of the trader ship while a finger rests on it, through the button's pointer events.
#include "game/economy/trader_ship_button.h"

#include "platform/clock.h"
#include "platform/widgets.h"

#include "game/core/base.h"

#include "game/core/safeguards.h"

namespace starhold {

// Turns pointer enter and exit into the autotap flag, which Update checks to pass repeated taps to
// the controller. Clicks and auto-taps share last_tap_time, so a touch that triggers both is held
// to one tap per autotap_delay.
void CargoShipButton::Awake() {
    auto* events = GetNode().GetComponent<platform::PointerEvents>();
    if (events == nullptr) {
        events = &GetNode().AddComponent<platform::PointerEvents>();
    }
    events->OnPointerEnter.SetListener([this] { PointerEnter(); });
    events->OnPointerExit.SetListener([this] { PointerExit(); });
}

void CargoShipButton::Click() {
    const auto now = static_cast<float>(platform::GameTime());
    if (now >= last_tap_time + autotap_delay) {
        Tap(now);
    }
}

void CargoShipButton::Update() {
    const auto now = static_cast<float>(platform::GameTime());
    if (autotap && now >= last_tap_time + autotap_delay) {
        Tap(now);
    }
}

void CargoShipButton::Tap(float now) {
    // Stamped even when there is no controller, so the delay runs the same either way.
    last_tap_time = now;
    if (Base::script != nullptr) {
        Base::script->EnemyButtonClick();
    }
}

}  // namespace starhold
