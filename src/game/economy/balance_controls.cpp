// The once-a-frame refresh of the controls that follow the balances.
#include "game/economy/balance_controls.h"

#include <cstddef>

#include "game/core/base.h"
#include "game/economy/planet.h"

#include "game/core/safeguards.h"

namespace starhold {

BalanceControls::Seen BalanceControls::Now() {
    Seen now;
    const Base* base = Base::script;
    now.current = Base::CurrentPlanet();
    now.gold = base != nullptr ? base->gold : 0;
    for (size_t i = 0; i < now.balances.size() && i < Base::mainPlanets.size(); ++i) {
        const Planet* planet = Base::mainPlanets[i];
        now.balances[i] = planet != nullptr ? planet->PermanentScore() : 0;
    }
    return now;
}

void BalanceControls::LateUpdate() {
    Base* base = Base::script;
    if (base == nullptr || !base->game_started) {
        return;
    }
    const Seen now = Now();
    if (refreshed_once_ && now == seen_) {
        return;
    }
    seen_ = now;
    refreshed_once_ = true;
    base->UpdateGoldLabel();
    // The buttons and hints belong to the planet view; the map and colonies set their own when shown.
    const Planet* shown = Base::CurrentMainPlanet();
    if (shown != nullptr && shown->IsCurrentPlanetView()) {
        base->UpdateBuildingsButtons();
        base->CheckFirstTapHint();
    }
}

}  // namespace starhold
