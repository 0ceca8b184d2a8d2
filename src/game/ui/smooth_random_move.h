// A slow drift of an interface node around its first position: a new random point every few seconds,
// approached with a critically damped spring.
#pragma once

#include <glm/vec2.hpp>

#include "platform/scene.h"

namespace starhold {

class SmoothRandomMove : public platform::ComponentOf<SmoothRandomMove> {
  public:
    static constexpr float kDefaultDelay = 2.0F;       // s between new points
    static constexpr float kDefaultDistance = 100.0F;  // canvas units around the origin
    static constexpr float kDefaultSmoothTime = 3.0F;  // s the spring takes to settle, roughly

    float moveDelay = 0.0F;   // s
    float dist = 0.0F;        // canvas units
    float smoothTime = 0.0F;  // s
    bool autostart = false;   // start with the default values on the first drawing pass

    // The first call takes the node's own position as the origin of every later point (unless SetOrigin
    // gave one).
    void StartMoving(float delay, float d, float smoothT);
    // The point the drift goes around from now on (a node moved to a new place), canvas units.
    void SetOrigin(glm::vec2 origin) {
        origin_ = origin;
        has_origin_ = true;
    }
    // With the current values, or the defaults when any of them is 0.
    void StartMoving();
    bool IsStarted() const { return moving_; }
    glm::vec2 Origin() const { return origin_; }
    glm::vec2 TargetPoint() const { return target_; }

    void LateUpdate() override;

  private:
    void NewPoint();

    bool moving_ = false;
    bool has_origin_ = false;
    glm::vec2 origin_{0.0F};         // canvas units (anchored position)
    glm::vec2 target_{0.0F};         // canvas units
    glm::vec2 velocity_{0.0F};       // canvas units per second
    double next_switch_time_ = 0.0;  // game time, s
};

// One step of a critically damped spring from `current` toward `target` (the classic smooth damp):
// `velocity` carries over between calls; the result never overshoots the target.
glm::vec2 SmoothDamp(glm::vec2 current, glm::vec2 target, glm::vec2& velocity, float smooth_time,
                     float delta_time);

}  // namespace starhold
