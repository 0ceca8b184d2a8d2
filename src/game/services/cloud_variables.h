// Stand-in for the achievements store: knows the 41 achievement names, logs each unlock once per run and
// remembers the names unlocked. The store in the profile and the platform report replace it later.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace starhold {

class CloudVariables {
  public:
    static constexpr int kAchievementCount = 41;

    // Every achievement name the game unlocks, in the order of the platform's list.
    static const std::array<std::string_view, kAchievementCount>& AchievementNames();
    static bool IsAchievementName(std::string_view name);

    // Unknown names log "CloudVariables: No achi '<name>'"; a name already unlocked in this run is ignored.
    static void UnlockAchievement(std::string_view name);

    // Names unlocked in this run, in the order they were unlocked.
    static const std::vector<std::string>& UnlockedThisRun() { return unlocked_; }
    static bool WasUnlocked(std::string_view name);

    static void ResetStatics() { unlocked_.clear(); }

  private:
    static std::vector<std::string> unlocked_;
};

}  // namespace starhold
