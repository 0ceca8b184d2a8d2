// The trader ship button's auto-tap: a finger resting on the ship keeps tapping it.
#pragma once

#include "platform/scene.h"

namespace starhold {

// Starts tapping when the pointer enters the button and stops when it leaves (and whenever the button is
// enabled again); while tapping, a tap every `autotap_delay` seconds of game time. A click of the button
// within the delay of the last tap is the same touch and taps nothing more.
class CargoShipButton : public platform::ComponentOf<CargoShipButton> {
  public:
    float autotap_delay = 0.1F;  // s between taps of a resting finger
    bool autotap = false;
    float last_tap_time = -1000.0F;  // game time of the last tap, s

    // What the button's click does.
    void Click();
    void PointerEnter() { autotap = true; }
    void PointerExit() { autotap = false; }

    void Awake() override;
    void OnEnable() override { autotap = false; }
    void Update() override;

  private:
    void Tap(float now);
};

}  // namespace starhold
