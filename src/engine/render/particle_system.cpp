// Particle emission and ageing.
#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace engine {

// Keeps a particle list per emitter and moves it forward by the frame time. For each emitter, Step
// first ages and drifts the existing particles, then removes the expired ones, and only then lets
// Spawn add new ones, so a new particle is first moved in the next call. Particles live in world
// space and do not follow their emitter once spawned. The seen flags, cleared at the start, mark
// which states survive the call.
void ParticleSystem::Step(const std::vector<platform::ParticleEmitter*>& emitters, float dt_s) {
    for (auto& [emitter, state] : states_) {
        state.seen = false;
    }
    dt_s = std::clamp(dt_s, 0.0F, 0.25F);  // a long stall does not flush a whole burst at once
    for (platform::ParticleEmitter* emitter : emitters) {
        State& state = states_[emitter];
        const std::weak_ptr<void> token = emitter->GetNode().LifeToken();
        // Neither token ordering before the other means both share one owner; this comparison
        // still works after the old node has expired.
        if (state.node_alive.owner_before(token) || token.owner_before(state.node_alive)) {
            state = State{};
            state.node_alive = token;
        }
        state.seen = true;
        for (Particle& p : state.particles) {
            p.age_s += dt_s;
            p.position += p.velocity * dt_s;
            p.spin += dt_s * 0.8F;
        }
        std::erase_if(state.particles, [](const Particle& p) { return p.age_s >= p.lifetime_s; });
        const platform::Transform& transform = emitter->GetNode().GetTransform();
        const glm::vec3 origin = transform.WorldPosition();
        const glm::vec3 lossy = transform.LossyScale();
        // Sizes and speeds take one factor, so the largest axis stands for an uneven scale; abs
        // handles mirrored nodes.
        const float scale = std::max({std::abs(lossy.x), std::abs(lossy.y), std::abs(lossy.z)});
        int count = emitter->pending_bursts;
        emitter->pending_bursts = 0;
        if (emitter->playing && emitter->emission_rate > 0.0F) {
            state.carry += emitter->emission_rate * dt_s;
            // Only whole particles are emitted and the rest is carried: a rate of 10 with steps of
            // 0.25 s gives 2.5, so 2 now and 3 next time.
            const int due = static_cast<int>(state.carry);
            state.carry -= static_cast<float>(due);
            count += due;
        }
        // Particles over the limit are dropped, not postponed, because the burst count and the
        // carry have already been reduced.
        for (int i = 0; i < count && static_cast<int>(state.particles.size()) < emitter->max_particles; ++i) {
            Spawn(*emitter, state, origin, scale);
        }
    }
    std::erase_if(states_, [](const auto& entry) { return !entry.second.seen; });
}

void ParticleSystem::Spawn(const platform::ParticleEmitter& emitter, State& state, glm::vec3 origin,
                           float scale) {
    glm::vec3 dir{random_.Range(-1, 1), random_.Range(-1, 1), random_.Range(-1, 1)};
    // Normalizing a vector of almost no length would divide by about zero, so straight up is used
    // instead.
    if (glm::length(dir) < 1e-3F) {
        dir = {0.0F, 1.0F, 0.0F};
    }
    dir = glm::normalize(dir);
    Particle p;
    // The same direction serves for offset and velocity, so particles fly outward from the origin.
    p.position = origin + dir * emitter.shape_radius * scale * random_.Unit();
    p.velocity = dir * emitter.start_speed * scale * random_.Range(0.6F, 1.0F);
    p.lifetime_s = std::max(emitter.lifetime, 0.01F) * random_.Range(0.8F, 1.0F);
    p.size = emitter.start_size * scale * random_.Range(0.7F, 1.0F);
    p.spin = random_.Range(0.0F, 6.28F);
    state.particles.push_back(p);
}

// The reference is good only until the next Step, which may grow the list or drop the state.
const std::vector<Particle>& ParticleSystem::Of(const platform::ParticleEmitter& emitter) const {
    auto it = states_.find(&emitter);
    return it == states_.end() ? empty_ : it->second.particles;
}

}  // namespace engine
