// Reading the old storage format (one preference key per value) into a profile, once per installation.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "game/save/game_save_data.h"
#include "game/time/date_time.h"

namespace platform {
class PreferenceStore;
}

namespace starhold {

class Base;

// An old date-time text, or none when the key is missing or its text does not parse.
std::optional<DateTime> ReadOldDate(platform::PreferenceStore& prefs, std::string_view key);
// An old 64-bit number kept as text; 0 when missing or not a number.
int64_t ReadOldInt64(platform::PreferenceStore& prefs, std::string_view key);

// The old installation is converted when it has "p0Unlock" and was not converted before.
bool HasUnconvertedOldFormat(platform::PreferenceStore& prefs);
// Builds the profile from the old keys, installs it as the profile in use and marks the installation
// converted. Sets the controller's need_restart, level and saved_boost_id as the conversion reads them.
// `now` is the trusted time of the conversion.
void ConvertOldFormat(Base& base, platform::PreferenceStore& prefs, DateTime now);

}  // namespace starhold
