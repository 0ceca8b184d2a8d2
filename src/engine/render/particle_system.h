// Runs the particles of every ParticleEmitter from the frame time: emission by rate and bursts, drift, fade.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/render/noise.h"
#include "platform/render.h"

namespace engine {

struct Particle {
    glm::vec3 position{0.0F};  // world units
    glm::vec3 velocity{0.0F};  // world units per second
    float age_s = 0.0F;
    float lifetime_s = 1.0F;
    float size = 0.2F;  // world units
    float spin = 0.0F;  // radians, turned as it drifts
};

class ParticleSystem {
  public:
    // Advances every emitter given (live ones on active nodes), emitting and ageing particles; state of
    // emitters not given this frame is dropped.
    void Step(const std::vector<platform::ParticleEmitter*>& emitters, float dt_s);
    // The live particles of an emitter (empty when it has none).
    const std::vector<Particle>& Of(const platform::ParticleEmitter& emitter) const;
    size_t EmitterCount() const { return states_.size(); }

  private:
    struct State {
        std::weak_ptr<void> node_alive;  // a new emitter at a reused address never inherits particles
        std::vector<Particle> particles;
        float carry = 0.0F;  // fraction of a particle owed by the emission rate
        bool seen = false;
    };
    void Spawn(const platform::ParticleEmitter& emitter, State& state, glm::vec3 origin, float scale);

    std::map<const platform::ParticleEmitter*, State> states_;
    SmallRandom random_{0x7A11U};
    std::vector<Particle> empty_;
};

}  // namespace engine
