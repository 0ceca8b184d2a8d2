// The per-frame loop of the running game: stats, the once-per-second world tick, world events.
#include "game/core/base.h"

#include "platform/clock.h"
#include "platform/services.h"

#include "game/map/worldmap.h"

#include "game/core/safeguards.h"

namespace starhold {

void Base::Update() {
    if (!game_started || (LoadingScreen != nullptr && LoadingScreen->ActiveInHierarchy())) {
        return;
    }
    UpdateCommonStats();
    GenerateUnits();
    if (Worldmap::Instance != nullptr) {
        if (Worldmap::Instance->IsActive()) {
            Worldmap::Instance->UpdateWorldEvents();
        } else {
            Worldmap::Instance->RareUpdateWorldEvents();
        }
    }
    if (timerFunc) {
        timerFunc();
    }
}

void Base::UpdateCommonStats() {
    CheckExtender();
    CheckBoost();
}

void Base::GenerateUnits() {
    const double now = platform::Current().clock->Time();
    if (now > static_cast<double>(generate_units_time) + 1.0) {
        generate_units_time = static_cast<float>(now);
        if (Worldmap::Instance != nullptr) {
            Worldmap::Instance->GenerateUnitsOfAll();
        }
    }
}

}  // namespace starhold
