// The landing of a new building: its model drops from above onto the planet, bumps in scale and shakes the
// planet view.
#pragma once

#include <functional>

#include "platform/scene.h"

namespace starhold {

class Terra;

class flyingBuilding : public platform::ComponentOf<flyingBuilding> {
  public:
    static constexpr float kLiftHeight = 20.0F;      // local height the model starts from
    static constexpr float kFallSpeed = 50.0F;       // units per second
    static constexpr float kLandingSeconds = 0.5F;   // the bump after touch-down
    static constexpr float kBumpScale = 1.5F;        // the model's scale at touch-down, × its own scale
    static constexpr float kBumpShrinkSpeed = 5.0F;  // scale units per second back to its own scale
    static constexpr float kShakeStrength = 1.02F;

    Terra* view = nullptr;    // the planet view it lands on (shaken at touch-down)
    bool main_planet = true;  // "drop1" on a main planet, "axe_chop" on a colony
    // Called with the building when it is removed because the planet already holds enough models.
    std::function<void(platform::Node&)> on_discarded;

    void PlayLanding() { PlayLanding(1.0F); }
    // Lifts the model (first child) and lets it fall; `o_scale` is the model's resting scale.
    void PlayLanding(float o_scale);
    bool IsLanding() const { return phase_ != Phase::Idle; }

    void Update() override;

  private:
    enum class Phase { Idle, Falling, Landing };

    platform::Node* Model() const;
    void TouchDown(platform::Node& model);
    void Finish(platform::Node& model);

    Phase phase_ = Phase::Idle;
    float o_scale_ = 1.0F;
    float landing_left_s_ = 0.0F;  // of the bump
    platform::Node* effect_ = nullptr;
};

}  // namespace starhold
