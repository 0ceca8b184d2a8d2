// Reading, defaulting and applying the stored settings. The window applies "vsync" when it opens; the shadows
// of the planet light follow `shadowsEnabled` once the planet view's light exists.
#include "game/ui/settings.h"

#include "platform/audio.h"
#include "platform/preferences.h"
#include "platform/services.h"

#include "game/ui/music_control.h"

#include "game/core/safeguards.h"

namespace starhold {

bool Settings::soundEnabled = true;
bool Settings::musicEnabled = true;
bool Settings::shadowsEnabled = true;

void Settings::SetVSync() {
    platform::PreferenceStore* prefs = platform::Current().prefs;
    if (!prefs->HasKey("vsync")) {
        prefs->SetInt("vsync", 1);
        prefs->Flush();
    }
}

bool Settings::GetVSync() {
    return platform::Current().prefs->GetInt("vsync", 1) == 1;
}

void Settings::LoadSettings() {
    SetVSync();
    platform::PreferenceStore* prefs = platform::Current().prefs;
    if (!prefs->HasKey("sound")) {
        prefs->SetInt("sound", 1);
        prefs->SetInt("music", 1);
    }
    if (!prefs->HasKey("shadows")) {
        prefs->SetInt("shadows", 1);
    }
    soundEnabled = prefs->GetInt("sound", 1) > 0;
    musicEnabled = soundEnabled && prefs->GetInt("music", 1) > 0;
    shadowsEnabled = prefs->GetInt("shadows", 1) > 0;
}

void Settings::CheckSoundsState() {
    platform::Current().audio->SetSoundMuted(!soundEnabled);
    if (MusicControl::Instance != nullptr) {
        MusicControl::Instance->SetMusic();
    }
}

}  // namespace starhold
