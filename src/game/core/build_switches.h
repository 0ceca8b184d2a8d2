// Build switches of the start-up gate: development features, all off in the shipped build.
#pragma once

namespace starhold {

struct BuildSwitches {
    static constexpr bool CHEAT_ACTIVE = false;
    static constexpr bool AUTOTEST_ENABLED = false;
    static constexpr bool ALLOW_LEADERBOARDS = false;
    static constexpr bool ADS_ENABLED_IN_BUILD = false;
    static constexpr bool TEST_SIGNIN = false;
    static constexpr bool SHOW_ADS_LOGS = false;
    static constexpr bool DEBUG_GPG = false;
    // True only while running inside a development editor; we have none, so the editor-only steps never run.
    static constexpr bool RUNNING_IN_EDITOR = false;
};

}  // namespace starhold
