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
    last_seen = static_cast<float>(platform::GameTime());
    returning = false;
    arrive_delay = platform::Current().random->RangeFloat(arriveDelay_min, arriveDelay_max);
    fly_duration = flyDuration_default;
}

}  // namespace starhold
