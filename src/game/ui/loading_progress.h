// The loading screen's progress bar: how far the start sequence has come.
#pragma once

#include "platform/scene.h"

namespace starhold {

// The steps of the start sequence, in order; a step counts only once all before it are done.
struct StartSteps {
    bool clock = false;    // the trusted time arrived
    bool world = false;    // the galaxy map is built
    bool profile = false;  // a profile is loaded (or was just made)
    bool cloud = false;    // the cloud copy was compared
    bool started = false;  // the planets are loaded and the game runs
};

// On the bar's node next to a Slider. Each frame the bar catches up quickly with the share of the steps
// done and, while the next step is awaited (a slow time server), creeps on slowly, never more than three
// quarters of the way to it. It never moves back, not even across the restart of a first launch.
class LoadingProgress : public platform::ComponentOf<LoadingProgress> {
  public:
    static constexpr float kCatchUpPerSecond = 3.0F;  // share of the whole bar
    static constexpr float kCreepPerSecond = 0.03F;

    // The share of the bar the steps done fill, 0..1.
    static float DoneShare(const StartSteps& steps);
    // The share of the step after those done (1 once started).
    static float NextShare(const StartSteps& steps);
    // The steps as the running game reports them.
    static StartSteps Current();

    float shown = 0.0F;  // share the bar shows

    void Awake() override;
    void Update() override;
    // The screen is hidden at the start of the game, before another Update could note it.
    void OnDisable() override;

  private:
    void ShowOnBar();

    static inline float carried_ = 0.0F;  // share shown when the scene was replaced during the start
};

}  // namespace starhold
