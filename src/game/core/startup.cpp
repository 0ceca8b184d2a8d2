// The start-up gate and the one-time clean-up of obsolete preference keys.
#include "game/core/startup.h"

#include <string>

#include "platform/clock.h"
#include "platform/log.h"
#include "platform/preferences.h"
#include "platform/services.h"

#include "game/core/base.h"
#include "game/services/policy_manager.h"

#include "game/core/safeguards.h"

namespace starhold {

// Holds the player on the loading screen until the policy is accepted, then moves on to the main
// scene. Awake shows the screen and passes it to Base, and Start launches the gate as a task tied
// to this node. The gate drops Base's pointer, cleans up old keys and loads scene 1, in that
// order. The canvas pointer is static and outlives the component, so ResetStatics has to clear it
// before a new scene's canvas can be looked up.
platform::Node* startup::canvasLoading = nullptr;

void startup::Awake() {
    if (canvasLoading == nullptr) {
        canvasLoading = platform::Current().scenes->FindByName("CanvasLoading");
    }
    if (canvasLoading != nullptr) {
        platform::Node* screen = canvasLoading->Find("LoadingScreen");
        if (screen != nullptr) {
            screen->SetActive(true);
            Base::LoadingScreen = screen;
        }
    }
    platform::Current().clock->SetTimeScale(1.0);
}

void startup::Start() {
    platform::Current().tasks->Start(Gate(), &GetNode());
}

platform::Task startup::Gate() {
    if (RUNNING_IN_EDITOR) {
        if (CHEAT_ACTIVE) {
            platform::LogError("CHEAT Button active!!!!!");
        }
        if (DELETE_PROFILE_ON_START) {
            platform::PreferenceStore& prefs = *platform::Current().prefs;
            prefs.DeleteAll();
            prefs.Flush();
            platform::LogInfo("DELETED ALL PROFILE! DO RESTART! Starting game...");
            // Cleared after the wipe, so that a later gate in the same run does not delete the
            // profile again.
            DELETE_PROFILE_ON_START = false;
        }
    }
    // Checks once a frame and yields in between, so the interface keeps running. If the policy is
    // already accepted, the gate goes on without waiting.
    while (!PolicyManager::accepted) {
        co_await platform::NextFrame();
    }
    // The main scene finds its own loading screen.
    Base::LoadingScreen = nullptr;
    CleanupSaves();
    platform::Current().scenes->LoadScene(1);
}

bool startup::CleanupSaves() {
    platform::PreferenceStore& prefs = *platform::Current().prefs;
    // A missing key reads as 0 and lets the clean-up run. Any stored value above 0 ends the call
    // here.
    if (prefs.GetInt("savesClear", 0) > 0) {
        return true;
    }
    platform::LogWarning("Clean up unused saves. Request id: " + std::to_string(kCleanupRequestId));
    for (int n = 0; n <= 3; ++n) {
        prefs.DeleteKey("evilPlanet" + std::to_string(n));
        prefs.DeleteKey("evilPlanetTime" + std::to_string(n));
    }
    for (int n = 0; n <= 4; ++n) {
        prefs.DeleteKey("p" + std::to_string(n) + "EnemyTime");
    }
    if (prefs.HasKey("first_colony_capture")) {
        prefs.DeleteKey("first_colony_capture");
    }
    // Written after the deletions, so the marker is not set ahead of the work it records.
    prefs.SetInt("savesClear", kCleanupRequestId);
    prefs.Flush();
    return true;
}

}  // namespace starhold
