// Sound that plays nothing but keeps what the game asked for: hosts without a sound device, and tests.
#pragma once

#include <map>
#include <string>

#include "engine/audio/unknown_clips.h"
#include "platform/audio.h"

namespace engine {

// Accepts every call; clip names are still checked, so a misspelt clip is logged once here as well.
class SilentAudio final : public platform::Audio {
  public:
    void PlayOneShot(std::string_view clip, float volume) override;
    void PlayAmbience(std::string_view clip) override;
    void PlayMusic(std::string_view track) override;
    void SetSoundVolume(float volume) override { sound_volume_ = volume; }
    void SetMusicVolume(float volume) override { music_volume_ = volume; }
    void SetSoundMuted(bool muted) override { sound_muted_ = muted; }
    void SetMusicMuted(bool muted) override { music_muted_ = muted; }
    void PlayLoop(std::string_view source, std::string_view clip, float volume) override;
    void SetAmbienceVolume(float volume) override { ambience_volume_ = volume; }

    // What is asked for now.
    const std::string& Ambience() const { return ambience_; }
    const std::string& Music() const { return music_; }
    // The clip looping on `source` (empty when none).
    std::string Loop(std::string_view source) const;
    const std::string& LastOneShot() const { return last_one_shot_; }
    int OneShotCount() const { return one_shots_; }
    float SoundVolume() const { return sound_muted_ ? 0.0F : sound_volume_; }
    float MusicVolume() const { return music_muted_ ? 0.0F : music_volume_; }
    float AmbienceVolume() const { return ambience_volume_; }

  private:
    UnknownClips unknown_;
    std::string ambience_;
    std::string music_;
    std::map<std::string, std::string, std::less<>> loops_;  // source -> clip
    std::string last_one_shot_;
    int one_shots_ = 0;
    float sound_volume_ = 1.0F;
    float music_volume_ = 1.0F;
    float ambience_volume_ = 1.0F;
    bool sound_muted_ = false;
    bool music_muted_ = false;
};

}  // namespace engine
