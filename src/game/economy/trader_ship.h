// A visiting trader ship of a main planet (`Enemy`): its flight legs across the planet view and its hit
// points.
#pragma once

#include <cstdint>
#include <string>

#include <glm/vec2.hpp>

namespace starhold {

class Enemy {
  public:
    static constexpr float flyDuration_default = 8.0F;  // s of a full leg
    static constexpr float hp_max = 100.0F;
    static constexpr float arriveDelay_min = 5.0F;  // s
    static constexpr float arriveDelay_max = 15.0F;

    explicit Enemy(int id);
    // Waits again: a new arrival delay counted from now.
    void Reset();

    int planetId = 0;
    bool spawned = false;
    float hp = hp_max;
    std::string title;   // name of its civilization
    int civID = 0;       // civilization picture and name
    int shipID = 0;      // ship picture
    std::string sprite;  // civilization picture
    bool returning = false;
    float spawn_time = 0.0F;    // game time the current leg started, s
    float last_seen = 0.0F;     // game time the next arrival counts from, s
    float fly_end_time = 0.0F;  // game time the current leg ends, s
    float arrive_delay = 0.0F;  // s between last_seen and the arrival
    float fly_duration = flyDuration_default;
    glm::vec2 startPos{0.0F};  // screen points
    glm::vec2 endPos{0.0F};
    glm::vec2 curPos{0.0F};
    int64_t steps = 0;  // EnemyUpdate calls so far: one a frame while a main planet is shown
};

}  // namespace starhold
