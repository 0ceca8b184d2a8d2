// Autosave countdown and debounced saves of the services bridge.
#include "game/services/my_play_services.h"

#include "platform/clock.h"
#include "platform/log.h"
#include "platform/services.h"

#include "game/core/base.h"
#include "game/save/player.h"

#include "game/core/safeguards.h"

namespace starhold {

// Leads to a profile save by two routes that meet in one countdown kept by Player. Update runs the
// countdown down and saves when it reaches zero; PrepareDelayedSave keeps at most one task waiting
// for a movable deadline, and that task ends by calling Player::TimeTillSaveMinus instead of
// saving itself.
MyPlayServices* MyPlayServices::Instance = nullptr;

void MyPlayServices::Awake() {
    Instance = this;
    IsCloudChecked = false;
    Player::TimeTillSaveReset();
}

void MyPlayServices::StartServices() {
    IsCloudChecked = true;
}

void MyPlayServices::Update() {
    if (Base::script == nullptr || !Base::script->game_started) {
        return;
    }
    // The countdown runs on the fixed step length, not the frame duration.
    Player::time_till_autosave -= static_cast<float>(platform::FixedDeltaTime());
    // The countdown restarts before the profile is tested, so a profile that is not valid skips
    // this save and is not tried again on the next step.
    if (Player::time_till_autosave <= 0.0F) {
        Player::TimeTillSaveReset();
        if (Player::isLoadedAndValid()) {
            platform::LogInfo("AUTOSAVING...");
            Player::SaveCurrentData();
        }
    }
}

// The latest call decides the deadline and a running task picks it up: requests for 5 s made at 0
// s and at 2 s end together at 7 s.
void MyPlayServices::PrepareDelayedSave(double seconds) {
    delayed_save_deadline_ = platform::RealTime() + seconds;
    if (!delayed_save_waiting_) {
        delayed_save_waiting_ = true;
        platform::Current().tasks->Start(DelayedSave(), &GetNode());
    }
}

platform::Task MyPlayServices::DelayedSave() {
    while (platform::RealTime() < delayed_save_deadline_) {
        co_await platform::NextFrame();
    }
    // Cleared only after the wait, so that the next request starts a new task.
    delayed_save_waiting_ = false;
    Player::TimeTillSaveMinus(100);
}

}  // namespace starhold
