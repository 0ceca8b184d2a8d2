// The loading bar's shares of the start sequence and its motion.
#include "game/ui/loading_progress.h"

#include <algorithm>
#include <array>

#include "platform/clock.h"
#include "platform/widgets.h"

#include "game/core/base.h"
#include "game/map/worldmap.h"
#include "game/save/player.h"
#include "game/services/my_play_services.h"
#include "game/time/time_client.h"

#include "game/core/safeguards.h"

namespace starhold {

namespace {

// The bar after each step: the time server's answer is the long wait, the rest follows quickly.
constexpr std::array<float, 6> kShares = {0.0F, 0.35F, 0.5F, 0.7F, 0.85F, 1.0F};

// Counts the unbroken run of finished steps from the front. With clock, world and cloud done but
// profile open, the result is 2, because the count stops at the first gap. The order in `done`
// must match the shares in `kShares`, which has one entry more for "nothing done".
size_t StepsDone(const StartSteps& steps) {
    const std::array<bool, 5> done = {steps.clock, steps.world, steps.profile, steps.cloud, steps.started};
    size_t count = 0;
    while (count < done.size() && done[count]) {
        ++count;
    }
    return count;
}

}  // namespace

float LoadingProgress::DoneShare(const StartSteps& steps) {
    return kShares[StepsDone(steps)];
}

// The clamp matters once all five steps are done: index 6 would lie past the table, so the last
// entry, 1, is used again.
float LoadingProgress::NextShare(const StartSteps& steps) {
    return kShares[std::min(StepsDone(steps) + 1, kShares.size() - 1)];
}

// Reads the state afresh on each call. The instance checks come first because the map, the
// services and the controller may not exist yet this early.
StartSteps LoadingProgress::Current() {
    StartSteps steps;
    steps.clock = TimeClient::connected;
    steps.world = Worldmap::Instance != nullptr && Worldmap::Instance->isReady();
    steps.profile = Player::GameData() != nullptr;
    steps.cloud = Player::IsDataLoaded() && MyPlayServices::Instance != nullptr &&
                  MyPlayServices::Instance->IsCloudChecked;
    steps.started = Base::script != nullptr && Base::script->game_started;
    return steps;
}

void LoadingProgress::Awake() {
    shown = carried_;
    ShowOnBar();
}

// The range is set to 0..1 so that the share can be used as the value directly. Setting it without
// notification keeps the bar's own motion from looking like a change made by the player.
void LoadingProgress::ShowOnBar() {
    if (auto* bar = GetComponent<platform::Slider>()) {
        bar->min_value = 0.0F;
        bar->max_value = 1.0F;
        bar->SetValueWithoutNotify(shown);
    }
}

void LoadingProgress::Update() {
    const auto dt = static_cast<float>(platform::FrameDeltaTime());
    const StartSteps steps = Current();
    const float done = DoneShare(steps);
    if (shown < done) {
        shown = std::min(done, shown + kCatchUpPerSecond * dt);
    } else {
        // With two steps done, `done` is 0.5 and the next share 0.7, so the limit is 0.65 and
        // creeping there takes five seconds at 0.03 per second. The outer maximum holds the bar
        // still when `shown` is already past the limit, as after a restart that begins again with
        // no step done.
        const float limit = done + 0.75F * (NextShare(steps) - done);
        shown = std::max(shown, std::min(limit, shown + kCreepPerSecond * dt));
    }
    // A later restart (after a pause) starts the bar afresh.
    carried_ = steps.started ? 0.0F : shown;
    ShowOnBar();
}

// Before the start is complete `carried_` is left alone, so the next bar's Awake goes on from the
// same share.
void LoadingProgress::OnDisable() {
    if (Current().started) {
        carried_ = 0.0F;
    }
}

}  // namespace starhold
