// The start-up gate of scene 0: waits for the privacy policy, removes obsolete keys once, loads scene 1.
#pragma once

#include "platform/scene.h"
#include "platform/tasks.h"

namespace starhold {

class startup : public platform::ComponentOf<startup> {
  public:
    static constexpr int kCleanupRequestId = 1;  // id of the latest clean-up of obsolete keys

    // Build switches: development features, all off in the shipped build and never changed at run time.
    static constexpr bool CHEAT_ACTIVE = false;
    static constexpr bool AUTOTEST_ENABLED = false;
    static constexpr bool ALLOW_LEADERBOARDS = false;
    static constexpr bool ADS_ENABLED_IN_BUILD = false;
    static constexpr bool TEST_SIGNIN = false;
    static constexpr bool SHOW_ADS_LOGS = false;
    static constexpr bool DEBUG_GPG = false;
    // Only a development editor runs the gate's editor steps; the game never runs inside one.
    static constexpr bool RUNNING_IN_EDITOR = false;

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
