// The bridge to the platform's game services: start-up cloud check, the autosave countdown, delayed saves.
#pragma once

#include "platform/scene.h"
#include "platform/tasks.h"

namespace starhold {

class MyPlayServices : public platform::ComponentOf<MyPlayServices> {
  public:
    static MyPlayServices* Instance;
    static void ResetStatics() { Instance = nullptr; }

    bool IsCloudChecked = false;  // the start-up cloud check finished and the profile may be used

    void Awake() override;
    void Update() override;

    // Placeholder until sign-in and the cloud copy exist: the device copy is used as it is.
    void StartServices();
    // Asks for one save once `seconds` of real time have passed since the latest request.
    void PrepareDelayedSave(double seconds);

  private:
    platform::Task DelayedSave();

    double delayed_save_deadline_ = -1.0;  // real time, s; negative when no save is waiting
    bool delayed_save_waiting_ = false;
};

}  // namespace starhold
