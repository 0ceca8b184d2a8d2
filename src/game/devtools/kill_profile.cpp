// Wipes the preference store for a clean first launch during development.
#include "game/devtools/kill_profile.h"

#include "platform/log.h"
#include "platform/preferences.h"
#include "platform/services.h"

#include "game/core/safeguards.h"

namespace starhold {

void KillProfile::Start() {
    platform::PreferenceStore& prefs = *platform::Current().prefs;
    prefs.DeleteAll();
    prefs.Flush();
    platform::LogInfo("All deleted");
}

}  // namespace starhold
