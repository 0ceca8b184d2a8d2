// The common planet-view behaviour: finding the model and its roots, touches to taps, the tap shake.
#include "game/terraforming/terra.h"

#include "platform/clock.h"
#include "platform/input.h"
#include "platform/render.h"
#include "platform/services.h"

#include "game/core/base.h"

#include "game/core/safeguards.h"

namespace starhold {

// Gives planet views their shared behaviour. PrepareBasics looks up the nodes by name and hides
// the two roots; it has to run before SetAsCurrentPlanetView, which skips roots that are still
// null. From then on UpdateControls turns touches into calls of the virtual Tap, and Shake runs a
// short task that publishes a scale for the model.
void Terra::PrepareBasics() {
    platform::Node& node = GetNode();
    model = node.Find("model");
    modelMeshRenderer = model != nullptr ? model->GetComponent<platform::MeshRenderer>() : nullptr;
    buildings_root = node.Find("buildings");
    trees_root = node.Find("trees");
    for (platform::Node* root : {buildings_root, trees_root}) {
        if (root != nullptr) {
            root->SetActive(false);
        }
    }
    platform::SceneManager& scenes = *platform::Current().scenes;
    build_camera = scenes.FindByName("BuildCamera");
}

void Terra::UpdateControls() {
    const platform::Input* input = platform::Current().input;
    if (input->TouchCount() == 0 || Base::script == nullptr || Base::script->WindowsCoverScreen() ||
        Base::script->IsPointerOverUIObject()) {
        return;
    }
    const double now = platform::GameTime();
    for (int i = 0; i < input->TouchCount(); ++i) {
        const platform::Touch touch = input->GetTouch(i);
        switch (touch.phase) {
            case platform::TouchPhase::Began:
                Tap(touch.position);
                tap_timers.try_emplace(touch.finger_id, now);
                break;
            case platform::TouchPhase::Ended:
            case platform::TouchPhase::Canceled:
                tap_timers.erase(touch.finger_id);
                break;
            case platform::TouchPhase::Moved:
            case platform::TouchPhase::Stationary: {
                auto found = tap_timers.find(touch.finger_id);
                // Only a finger with an entry repeats. With 0.1 s, a finger put down at 2.00 taps
                // again in the first frame after 2.10, and the next wait counts from that frame,
                // so a slow frame is not made up by extra taps.
                if (found != tap_timers.end() && now - found->second > autotap_frequency) {
                    Tap(touch.position);
                    found->second = now;
                }
                break;
            }
        }
    }
}

void Terra::Shake(float size) {
    platform::TaskScheduler& tasks = *platform::Current().tasks;
    // The old task is stopped first, otherwise its end would set shake_scale back to 1 in the
    // middle of the new shake.
    if (shake_task_) {
        tasks.Stop(shake_task_);
        shake_task_ = {};
    }
    if (IsCurrentPlanetView()) {
        shake_task_ = tasks.Start(ShakeTask(size), &GetNode());
    }
}

// Sets only shake_scale and is_shaking_planet; the model itself is not touched here.
platform::Task Terra::ShakeTask(float size) {
    is_shaking_planet = true;
    shake_scale = size;
    co_await platform::WaitSeconds(0.05);
    shake_scale = 1.0F;
    is_shaking_planet = false;
}

void Terra::SetAsCurrentPlanetView(bool state) {
    // Set before the hooks run, so that IsCurrentPlanetView already works from the new flag inside
    // them.
    current_view_ = state;
    for (platform::Node* root : {buildings_root, trees_root}) {
        if (root != nullptr) {
            root->SetActive(state);
        }
    }
    if (state) {
        PlanetViewEnable();
    } else {
        PlanetViewDisable();
    }
}

// The flag alone is not enough: a view whose node is inactive in the hierarchy does not count as
// current.
bool Terra::IsCurrentPlanetView() const {
    return current_view_ && GetNode().ActiveInHierarchy();
}

}  // namespace starhold
