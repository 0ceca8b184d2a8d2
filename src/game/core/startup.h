// The start-up gate of scene 0: waits for the privacy policy, removes obsolete keys once, loads scene 1.
#pragma once

#include "platform/scene.h"
#include "platform/tasks.h"

namespace starhold {

class startup : public platform::ComponentOf<startup> {
  public:
    static constexpr int kCleanupRequestId = 1;  // id of the latest clean-up of obsolete keys

    static platform::Node* canvasLoading;
    static inline bool DELETE_PROFILE_ON_START = false;

    static void ResetStatics() { canvasLoading = nullptr; }
    // Deletes the keys no version reads any more, once per installation; always true.
    static bool CleanupSaves();

    void Awake() override;
    void Start() override;

  private:
    platform::Task Gate();
};

}  // namespace starhold
