// The landing of a new building: fall from height 20 at 50 units/s, a 0.5 s bump, dust and a shake.
#include "game/ui/flying_building.h"

#include <algorithm>

#include "platform/clock.h"
#include "platform/render.h"

#include "game/core/base.h"
#include "game/terraforming/terra.h"

#include "game/core/safeguards.h"

namespace starhold {

namespace {

// A puff of dust that trails the falling model and bursts where it lands.
platform::Node& MakeDropEffect(platform::Node& parent) {
    platform::Node& node = parent.AddChild("BuildingDropFx");
    auto& dust = node.AddComponent<platform::ParticleEmitter>();
    dust.emission_rate = 30.0F;
    dust.lifetime = 0.6F;
    dust.start_speed = 1.2F;
    dust.start_size = 0.25F;
    dust.shape_radius = 0.2F;
    dust.max_particles = 40;
    dust.color = {1.0F, 0.95F, 0.85F, 0.8F};
    dust.material.shader = "additive";
    dust.material.SetTexture("_MainTex", "fx/glow");
    return node;
}

}  // namespace

// Child 0 is taken as the model whatever it is, so the model must stay the building node's first
// child.
platform::Node* flyingBuilding::Model() const {
    const platform::Node& node = GetNode();
    return node.ChildCount() > 0 ? &node.Child(0) : nullptr;
}

// Starts the sequence that Update drives: Falling, then TouchDown, Landing and Finish. Without a
// model the phase stays as it was and nothing falls.
void flyingBuilding::PlayLanding(float o_scale) {
    SetEnabled(true);
    platform::Node* model = Model();
    if (model == nullptr) {
        return;
    }
    o_scale_ = o_scale;
    model->GetTransform().local_position.y = kLiftHeight;
    // An effect left from a landing still in progress is reused, because Finish is what destroys
    // it and clears the pointer.
    if (effect_ == nullptr) {
        effect_ = &MakeDropEffect(*model);
    }
    phase_ = Phase::Falling;
    Base::PlaySound("arrow_whoosh");
}

void flyingBuilding::Update() {
    platform::Node* model = Model();
    if (model == nullptr || phase_ == Phase::Idle) {
        return;
    }
    const auto dt = static_cast<float>(platform::FrameDeltaTime());
    platform::Transform& transform = model->GetTransform();
    if (phase_ == Phase::Falling) {
        // The fall is linear: 20 units at 50 units per second take about 0.4 s. A long frame may
        // overshoot below 0, which TouchDown corrects by setting the height to exactly 0.
        transform.local_position.y -= kFallSpeed * dt;
        if (transform.local_position.y <= 0.0F) {
            TouchDown(*model);
        }
        return;
    }
    landing_left_s_ -= dt;
    if (landing_left_s_ > 0.0F) {
        // With a resting scale of 1 the bump goes from 1.5 to 1 at 5 per second, so it is over
        // after 0.1 s, and max holds the model at rest for the remaining 0.4 s.
        const float scale = std::max(transform.local_scale.x - kBumpShrinkSpeed * dt, o_scale_);
        transform.local_scale = glm::vec3(scale);
        return;
    }
    Finish(*model);
}

void flyingBuilding::TouchDown(platform::Node& model) {
    model.GetTransform().local_position.y = 0.0F;
    if (effect_ != nullptr) {
        // The dust stays where the building stands while the model bumps.
        effect_->SetParent(&GetNode(), true);
        if (auto* dust = effect_->GetComponent<platform::ParticleEmitter>()) {
            // The steady trail stops and one burst of 40 / 2 = 20 particles replaces it.
            dust->emission_rate = 0.0F;
            dust->Emit(dust->max_particles / 2);
        }
    }
    model.GetTransform().local_scale = glm::vec3(kBumpScale * o_scale_);
    landing_left_s_ = kLandingSeconds;
    phase_ = Phase::Landing;
    if (view != nullptr) {
        view->Shake(kShakeStrength);
    }
    Base::PlaySound(main_planet ? "drop1" : "axe_chop");
}

void flyingBuilding::Finish(platform::Node& model) {
    model.GetTransform().local_scale = glm::vec3(o_scale_);
    if (effect_ != nullptr) {
        effect_->Destroy();
        effect_ = nullptr;
    }
    phase_ = Phase::Idle;
    const platform::Node* parent = GetNode().Parent();
    // The count includes this building, so one that brings the total exactly to the limit is kept.
    if (parent == nullptr || parent->ChildCount() <= static_cast<size_t>(Base::maxBuildingsTotal)) {
        SetEnabled(false);
        return;
    }
    // The callback runs before Destroy so that it receives a node that still exists.
    if (on_discarded) {
        on_discarded(GetNode());
    }
    GetNode().Destroy();
}

}  // namespace starhold
