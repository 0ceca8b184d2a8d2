// A stored profile that does not read, moved aside under a key of its own so that no new game writes over it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "game/time/date_time.h"

namespace platform {
class PreferenceStore;
}

namespace starhold::ProfileBackup {

inline constexpr std::string_view kKeyPrefix = "profile_backup.";
// The backup keys, oldest first, one a line.
inline constexpr std::string_view kIndexKey = "profile_backups";
inline constexpr size_t kKept = 3;  // the newest backups kept

// Moves `text`, the profile of `id` that did not read, to a new key "profile_backup." + id + "." + `now`
// (a key never written before) and deletes the oldest backups beyond the newest three. Gives the new key;
// the store is flushed with the next save.
std::string Keep(platform::PreferenceStore& prefs, std::string_view id, std::string_view text, DateTime now);

// The backup keys kept, oldest first.
std::vector<std::string> Keys(platform::PreferenceStore& prefs);

}  // namespace starhold::ProfileBackup
