// A trader ship's waiting state: a fresh random arrival delay counted from the moment it is reset.
#include "game/economy/enemy.h"

#include "platform/clock.h"
#include "platform/random.h"
#include "platform/services.h"

#include "game/core/safeguards.h"

namespace starhold {

Enemy::Enemy(int id) : planetId(id) {
    Reset();
}

void Enemy::Reset() {
    const platform::Services& services = platform::Current();
    last_seen = services.clock != nullptr ? static_cast<float>(services.clock->Time()) : 0.0F;
    returning = false;
    arrive_delay = services.random != nullptr ? services.random->RangeFloat(arriveDelay_min, arriveDelay_max)
                                              : arriveDelay_min;
    fly_duration = flyDuration_default;
}

}  // namespace starhold
