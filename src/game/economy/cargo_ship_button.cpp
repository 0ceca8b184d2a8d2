// Auto-tapping of the trader ship while a finger rests on it, through the button's pointer events.
#include "game/economy/cargo_ship_button.h"

#include "platform/clock.h"
#include "platform/services.h"
#include "platform/widgets.h"

#include "game/core/base.h"

#include "game/core/safeguards.h"

namespace starhold {

namespace {

// Limits how often the ship can be tapped, by hand or automatically. Click and Update test the
// same last_tap_time, so both together give at most one tap per autotap_delay: with a delay of
// 0.2, a tap at 10.0 blocks both until 10.2. Awake connects the pointer events, and Update taps
// only while autotap is set.
float GameTime() {
    const platform::Clock* clock = platform::Current().clock;
    return clock != nullptr ? static_cast<float>(clock->Time()) : 0.0F;
}

}  // namespace

void CargoShipButton::Awake() {
    auto* events = GetNode().GetComponent<platform::PointerEvents>();
    if (events == nullptr) {
        events = &GetNode().AddComponent<platform::PointerEvents>();
    }
    events->OnPointerEnter.SetListener([this] { PointerEnter(); });
    events->OnPointerExit.SetListener([this] { PointerExit(); });
}

void CargoShipButton::Click() {
    const float now = GameTime();
    if (now >= last_tap_time + autotap_delay) {
        Tap(now);
    }
}

void CargoShipButton::Update() {
    const float now = GameTime();
    if (autotap && now >= last_tap_time + autotap_delay) {
        Tap(now);
    }
}

void CargoShipButton::Tap(float now) {
    // Stored before the click is passed on, so the delay starts even when there is no Base::script
    // to receive it.
    last_tap_time = now;
    if (Base::script != nullptr) {
        Base::script->EnemyButtonClick();
    }
}

}  // namespace starhold
