// Applying the music switches to the sound backend.
#include "game/ui/music_control.h"

#include <string>

#include "platform/audio.h"
#include "platform/log.h"
#include "platform/services.h"

#include "game/ui/settings.h"

#include "game/core/safeguards.h"

namespace starhold {

MusicControl* MusicControl::Instance = nullptr;

// The id is kept even while muted, so the overload without arguments can apply changed switches to
// the same track. Volume and mute are set before playback starts; id 2 plays "music2".
void MusicControl::SetMusic(int id) {
    platform::Audio* audio = platform::Current().audio;
    cur_music_id = id;
    audio->SetMusicVolume(maxVol);
    audio->SetMusicMuted(!(Settings::musicEnabled && Settings::soundEnabled));
    audio->PlayMusic("music" + std::to_string(id));
}

}  // namespace starhold
