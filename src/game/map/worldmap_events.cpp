// The world's timed work: the once-per-second unit tick of every base and the world-events tick.
#include "platform/clock.h"
#include "platform/services.h"

#include "game/map/planet_base.h"
#include "game/map/worldmap.h"
#include "game/military/transport.h"

#include "game/core/safeguards.h"

namespace starhold {

namespace {

constexpr float kRareTickSeconds = 1.0F;
constexpr float kAiStepSeconds = 3.0F;

float GameTime() {
    return static_cast<float>(platform::Current().clock->Time());
}

}  // namespace

void Worldmap::GenerateUnitsOfAll() {
    for (PlanetBase* base : objects) {
        base->GenerateUnits();
    }
    for (PlanetBase* base : nebulas) {
        base->GenerateUnits();
    }
}

void Worldmap::RareUpdateWorldEvents() {
    if (GameTime() > map_event_up_next) {
        map_event_up_next = GameTime() + kRareTickSeconds;
        UpdateWorldEvents();
    }
}

void Worldmap::UpdateWorldEvents() {
    // Transports move themselves while the map is shown; their flight comes with the transports.
    if (GameTime() > AI_UpTime) {
        AI_UpTime = GameTime() + kAiStepSeconds;
        ManageEnemyShips();
        ManageAsteroids();
    }
}

}  // namespace starhold
