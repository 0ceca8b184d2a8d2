// The music player: which track plays, at 0.6 volume, muted unless both music and sounds are on.
#pragma once

#include "platform/scene.h"

namespace starhold {

class MusicControl : public platform::ComponentOf<MusicControl> {
  public:
    static constexpr float maxVol = 0.6F;

    static MusicControl* Instance;
    static void ResetStatics() { Instance = nullptr; }

    int cur_music_id = 0;

    void Awake() override { Instance = this; }
    // Plays track `id` ("music" + id) at maxVol, muted unless music and sounds are both on.
    void SetMusic(int id);
    // The same with the track last set.
    void SetMusic() { SetMusic(cur_music_id); }
};

}  // namespace starhold
