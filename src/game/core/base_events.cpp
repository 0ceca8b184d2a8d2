// Application events, restarts and the cloud-covered transition.
#include "game/core/base.h"

#include "platform/log.h"
#include "platform/scene.h"
#include "platform/services.h"
#include "platform/tasks.h"

#include "game/save/player.h"
#include "game/services/my_ads.h"
#include "game/ui/cloud_screen.h"
#include "game/ui/network_overlay.h"

#include "game/map/worldmap.h"
#include "game/ui/shop_panel.h"

#include "game/core/safeguards.h"

namespace starhold {

// Leaving the app saves and, if isRestartAllowed() agrees at that moment, sets need_restart;
// coming back acts on it through CheckAndRestart. The save goes first because the check also asks
// Player::IsDataSaved().
void Base::OnApplicationPause(bool paused) {
    if (paused) {
        Player::SaveCurrentData();
        if (isRestartAllowed()) {
            need_restart = true;
        }
    } else {
        CheckAndRestart();
    }
}

void Base::OnApplicationFocus(bool focused) {
    game_focused = focused;
    // Before game_started is set, losing focus only updates game_focused and writes nothing.
    if (!focused && game_started) {
        Player::SaveCurrentData();
    }
}

void Base::OnApplicationQuit() {
    Player::SaveCurrentData();
}

// Any one of these blocks the restart: an open shop, the network overlay, data not saved or a
// playing video. A shop or ad service that does not exist counts as not in the way.
bool Base::isRestartAllowed() const {
    const bool shop_shown = Shop().root != nullptr && Shop().root->ActiveInHierarchy();
    const bool video_playing = MyAds::Instance != nullptr && MyAds::Instance->IsVideoPlaying();
    return !shop_shown && !NetworkOverlay::IsEnabled() && Player::IsDataSaved() && !video_playing;
}

void Base::CheckAndRestart() {
    if (need_restart) {
        platform::LogInfo("CheckAndRestart: need_restart...");
        Restart();
    }
}

void Base::Restart() {
    platform::LogInfo("RESTARTING!");
    need_restart = false;
    Loading(true);
    platform::Current().scenes->LoadScene(0);
}

// A call during a running transition stops that task, so an action that has not run yet is dropped
// and only the latest one follows.
void Base::StartActionAfterClouds(std::function<void()> action) {
    platform::TaskScheduler& tasks = *platform::Current().tasks;
    if (is_action_after_cloud) {
        tasks.Stop(cloud_task_);
    }
    cloud_task_ = tasks.Start(ActionAfterClouds(std::move(action)), &GetNode());
}

platform::Task Base::ActionAfterClouds(std::function<void()> action) {
    is_action_after_cloud = true;
    CloudScreen::Cover();
    // The action waits, frame by frame, for full cover, so the player does not see the views being
    // swapped.
    while (!CloudScreen::IsCovered()) {
        co_await platform::NextFrame();
    }
    if (action) {
        action();
    }
    CloudScreen::Uncover();
    is_action_after_cloud = false;
}

void Base::MapButtonClick() {
    PlayButtonSound();
    // PlaceBuildCamera eases the camera toward the doubled size, so the planet shrinks while the
    // clouds close.
    buildCameraZoomTarget *= 2.0F;
    StartActionAfterClouds([this] { ShowWorldMap(); });
    Player::SaveCurrentData();
}

void Base::EnableAllCameras(bool state) {
    const bool blocking_window = Shop().root != nullptr && Shop().root->ActiveInHierarchy();
    // Only switching on is refused while the shop is open; switching off goes through regardless.
    if (state && blocking_window) {
        return;
    }
    if (Worldmap::Instance != nullptr && Worldmap::Instance->cam != nullptr) {
        Worldmap::Instance->cam->SetActive(state);
    }
    for (const char* name : {"BackgroundCamera", "BuildCamera"}) {
        platform::Node* camera = platform::Current().scenes->FindByName(name);
        if (camera != nullptr) {
            camera->SetActive(state);
        }
    }
}

}  // namespace starhold
