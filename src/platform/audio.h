// Sound: one-shot clips by name, one looping ambience, one music track, volumes and mutes.
#pragma once

#include <string_view>

namespace platform {

// Reachable as platform::Current().audio (may be null: then nothing plays). Clip names are the game's
// ("grab1", "bubble1", "achieve", ...); an unknown clip is logged once and skipped.
class Audio {
  public:
    virtual ~Audio() = default;
    virtual void PlayOneShot(std::string_view clip, float volume = 1.0F) = 0;
    // Loops the clip as ambience (replacing the current one); an empty name stops it.
    virtual void PlayAmbience(std::string_view clip) = 0;
    // Loops the track as music (replacing the current one); an empty name stops it.
    virtual void PlayMusic(std::string_view track) = 0;
    virtual void SetSoundVolume(float volume) = 0;  // 0..1, clips and ambience
    virtual void SetMusicVolume(float volume) = 0;  // 0..1
    virtual void SetSoundMuted(bool muted) = 0;
    virtual void SetMusicMuted(bool muted) = 0;
};

}  // namespace platform
