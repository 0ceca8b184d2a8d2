// Sound: one-shot clips by name, one looping ambience, one music track, volumes and mutes.
#pragma once

#include <string_view>

namespace platform {

// Reachable as platform::Current().audio (silent where no device plays). Clip names are the game's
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

    // Loops `clip` at `volume` (0..1) on the looping source named `source`, apart from the ambience (a
    // panel's own busy sound); an empty clip stops that source. These sources follow the sound volume and
    // mute. A backend with no extra sources may ignore it.
    virtual void PlayLoop(std::string_view source, std::string_view clip, float volume) {
        (void)source;
        (void)clip;
        (void)volume;
    }
    // Loudness of the ambience within the sound volume, 0..1 (1 until set); applies at once.
    virtual void SetAmbienceVolume(float volume) { (void)volume; }
};

}  // namespace platform
