// Keeps the controls that depend on a balance in step with it, whatever changed the balance.
#pragma once

#include <array>
#include <cstdint>

#include "platform/scene.h"

namespace starhold {

class PlanetBase;

// Once a frame, after everything that can pay or spend has run, compares the balances with those last seen;
// on any difference it refreshes the building buttons, the first-tap hint and the gold label. Bubbles,
// trader ships, arrivals, purchases and gold all change balances without having to tell anyone.
class BalanceControls : public platform::ComponentOf<BalanceControls> {
  public:
    void LateUpdate() override;

  private:
    struct Seen {
        const PlanetBase* current = nullptr;  // the view the controls were refreshed for
        std::array<int64_t, 5> balances{};    // of the five main planets
        int gold = 0;
        friend bool operator==(const Seen&, const Seen&) = default;
    };
    static Seen Now();

    Seen seen_{};
    bool refreshed_once_ = false;
};

}  // namespace starhold
