// The common part of a planet view (main planet or colony): the 3D model with its building and tree roots,
// the display size, touches turned into taps, and the shake of a tap.
#pragma once

#include <map>

#include "platform/scene.h"
#include "platform/tasks.h"

namespace platform {
class MeshRenderer;
}

namespace starhold {

class PlanetBase;

class Terra : public platform::Component {
  public:
    static constexpr float kAutotapFrequency = 0.1F;  // s between taps of a resting finger

    PlanetBase* planetBase = nullptr;  // its map object
    platform::Node* model = nullptr;   // the planet sphere ("model")
    platform::MeshRenderer* modelMeshRenderer = nullptr;
    platform::Node* buildings_root = nullptr;  // "buildings": shown while the view is current
    platform::Node* trees_root = nullptr;      // "trees": shown while the view is current
    platform::Node* build_camera = nullptr;    // the game controller's build camera
    float planetSize = 1.0F;                   // display size of the model
    float autotap_frequency = kAutotapFrequency;
    std::map<int, double> tap_timers;  // finger id -> game time of its last tap
    bool is_shaking_planet = false;
    float shake_scale = 1.0F;

    // Finds "model", "buildings" and "trees" (both hidden until the view is current) and the build camera.
    void PrepareBasics();
    // Turns this frame's touches into taps (a new touch taps at once, a resting one every autotap_frequency);
    // nothing while a window covers the screen or the pointer is over the interface.
    void UpdateControls();
    // Scales the model to `size` for 0.05 s (the kick of a tap).
    void Shake(float size);
    void SetAsCurrentPlanetView(bool state);
    bool IsCurrentPlanetView() const;

    virtual void Tap(glm::vec2 /*position*/) {}
    virtual void PlanetViewEnable() {}
    virtual void PlanetViewDisable() {}

  protected:
    Terra() = default;
    Terra(const Terra&) = default;

  private:
    platform::Task ShakeTask(float size);

    bool current_view_ = false;
    platform::TaskHandle shake_task_{};
};

}  // namespace starhold
