// The world's timed work: the once-per-second unit tick of every base and the world-events tick.
#include "platform/clock.h"

#include "game/map/planet_base.h"
#include "game/map/worldmap.h"
#include "game/military/transport.h"

#include "game/core/safeguards.h"

namespace starhold {

namespace {

constexpr float kRareTickSeconds = 1.0F;
constexpr float kAiStepSeconds = 3.0F;

}  // namespace

void Worldmap::GenerateUnitsOfAll(DateTime now) {
    for (PlanetBase* base : objects) {
        base->GenerateUnits(now);
    }
    for (PlanetBase* base : nebulas) {
        base->GenerateUnits(now);
    }
}

void Worldmap::RareUpdateWorldEvents() {
    const auto now = static_cast<float>(platform::GameTime());
    if (now > map_event_up_next) {
        map_event_up_next = now + kRareTickSeconds;
        UpdateWorldEvents();
    }
}

void Worldmap::UpdateWorldEvents() {
    // Transports move themselves while the map is shown; their flight comes with the transports.
    const auto now = static_cast<float>(platform::GameTime());
    if (now > AI_UpTime) {
        AI_UpTime = now + kAiStepSeconds;
        ManageEnemyShips();
        ManageAsteroids();
    }
}

}  // namespace starhold
