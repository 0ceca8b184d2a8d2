// The drifting motion of bubbles: random points around the origin, approached smoothly.
#include "game/ui/smooth_random_move.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "platform/clock.h"
#include "platform/random.h"
#include "platform/services.h"
#include "platform/widgets.h"

#include "game/core/safeguards.h"

namespace starhold {

namespace {

// Moves a RectTransform's anchored position toward a random target near a fixed origin, and picks
// a new target once the game clock passes the switch time. StartMoving has to run first, from a
// caller or through autostart, because LateUpdate moves nothing until moving_ is set. After that,
// each LateUpdate either picks a point or takes one SmoothDamp step, with velocity_ carrying the
// speed between frames.
float RandomIn(float min, float max) {
    return platform::Current().random->RangeFloat(min, max);
}

}  // namespace

glm::vec2 SmoothDamp(glm::vec2 current, glm::vec2 target, glm::vec2& velocity, float smooth_time,
                     float delta_time) {
    const float smooth = std::max(0.0001F, smooth_time);
    const float omega = 2.0F / smooth;
    const float x = omega * delta_time;
    // A polynomial approximation of exp(-x). With smooth_time 2, delta_time 1, a target 100 away
    // and no velocity, x is 1, decay is about 0.368 and the output lands at 100 - 200 * 0.368,
    // about 26.
    const float decay = 1.0F / (1.0F + x + 0.48F * x * x + 0.235F * x * x * x);
    const glm::vec2 change = current - target;
    const glm::vec2 temp = (velocity + omega * change) * delta_time;
    velocity = (velocity - omega * temp) * decay;
    glm::vec2 output = target + (change + temp) * decay;
    // Passed the target: stop on it.
    if (glm::dot(target - current, output - target) > 0.0F) {
        output = target;
        velocity = glm::vec2(0.0F);
    }
    return output;
}

void SmoothRandomMove::StartMoving(float delay, float d, float smoothT) {
    if (!has_origin_) {
        if (const auto* rect = GetComponent<platform::RectTransform>()) {
            origin_ = rect->anchored_position;
        }
        // Set even without a RectTransform: the origin then stays at its current value and is not
        // read again.
        has_origin_ = true;
    }
    moveDelay = delay;
    dist = d;
    smoothTime = smoothT;
    velocity_ = glm::vec2(0.0F);
    moving_ = true;
    NewPoint();
}

void SmoothRandomMove::StartMoving() {
    if (moveDelay * dist * smoothTime == 0.0F) {
        StartMoving(kDefaultDelay, kDefaultDistance, kDefaultSmoothTime);
    } else {
        StartMoving(moveDelay, dist, smoothTime);
    }
}

void SmoothRandomMove::NewPoint() {
    target_ = origin_ + glm::vec2(RandomIn(-dist, dist), RandomIn(-dist, dist));
    next_switch_time_ = platform::GameTime() + moveDelay;
}

void SmoothRandomMove::LateUpdate() {
    if (!moving_) {
        if (autostart) {
            StartMoving();
        }
        return;
    }
    if (platform::GameTime() > next_switch_time_) {
        NewPoint();
        // velocity_ is kept, so the drift bends toward the new point; the node rests for this one
        // frame.
        return;
    }
    auto* rect = GetComponent<platform::RectTransform>();
    if (rect == nullptr) {
        return;
    }
    rect->anchored_position = SmoothDamp(rect->anchored_position, target_, velocity_, smoothTime,
                                         static_cast<float>(platform::FrameDeltaTime()));
}

}  // namespace starhold
