// Sound through SDL2_mixer: one-shots on a pool of channels, looping sources with smooth gain ramps, and
// the music through the mixer's music hook.
#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/clip_table.h"
#include "engine/audio/unknown_clips.h"
#include "platform/audio.h"

struct Mix_Chunk;

namespace engine {

class SdlMixerAudio final : public platform::Audio {
  public:
    static constexpr int kDeviceRateHz = 44100;             // the device runs at this rate, 16-bit stereo
    static constexpr int kLoopSources = 4;                  // the ambience and three named sources
    static constexpr int kLoopChannels = 2 * kLoopSources;  // two per source, to cross-fade clip changes
    static constexpr int kOneShotChannels = 32;
    static constexpr int kChannels = kLoopChannels + kOneShotChannels;

    // Null, with the reason in `error`, when the device does not open. Starts synthesising the clips.
    static std::unique_ptr<SdlMixerAudio> Open(const std::filesystem::path& assets_dir, std::string* error);
    ~SdlMixerAudio() override;
    SdlMixerAudio(const SdlMixerAudio&) = delete;
    SdlMixerAudio& operator=(const SdlMixerAudio&) = delete;

    void PlayOneShot(std::string_view clip, float volume) override;
    void PlayAmbience(std::string_view clip) override;
    void PlayMusic(std::string_view track) override;
    void SetSoundVolume(float volume) override;
    void SetMusicVolume(float volume) override;
    void SetSoundMuted(bool muted) override;
    void SetMusicMuted(bool muted) override;
    void PlayLoop(std::string_view source, std::string_view clip, float volume) override;
    void SetAmbienceVolume(float volume) override;

    // Blocks until every clip is playable or `limit` passes; true when they are (a loading screen can wait
    // here; playback calls never do).
    bool WaitUntilReady(std::chrono::milliseconds limit);
    // The loaded clip of that name, or null (unknown, or not made yet).
    const Mix_Chunk* ChunkOf(std::string_view clip) const;
    // Frame of the music track about to play (it moves on while the music is muted, too).
    size_t MusicPositionFrames() const { return music_.position_frames.load(); }
    // The gain the music is heading for (music volume, 0 while the music is muted).
    float MusicTarget() const { return music_.target.load(); }
    // The gain a loop channel is heading for (loudness of the clip there × sound volume).
    float LoopChannelTarget(int channel) const {
        return loop_voices_[static_cast<size_t>(channel)].target.load();
    }

  private:
    struct Slot {
        const ClipInfo* info = nullptr;
        std::vector<int16_t> pcm;  // interleaved stereo, owned here for chunks made from memory
        std::atomic<Mix_Chunk*> chunk{nullptr};
    };
    // One loop channel; its gain glides to `target` in the mixer's thread, so no change ever clicks.
    struct LoopVoice {
        int channel = 0;
        std::atomic<float> target{0.0F};
        std::atomic<float> current{0.0F};  // written by the mixer thread
        int slot = -1;                     // clip playing there (main thread, under mutex_)
    };
    struct LoopSource {
        std::string name;  // empty: free
        int slot = -1;     // wanted clip, -1: none
        float volume = 1.0F;
        int active = 0;  // which of its two voices carries the wanted clip
    };
    struct MusicState {
        std::atomic<int> wanted_slot{-1};
        std::atomic<float> target{1.0F};
        std::atomic<size_t> position_frames{0};
        int playing_slot = -1;  // mixer thread only
        float gain = 0.0F;      // mixer thread only
    };

    explicit SdlMixerAudio(std::filesystem::path assets_dir);
    void StartSynthesis();
    void OnClipMade(const ClipInfo& info, std::vector<float> samples);  // worker threads
    int SlotOf(std::string_view clip);                                  // -1 (and a warning once) if unknown
    Mix_Chunk* ReadyChunk(int slot) const;
    void RefreshSource(LoopSource& source);  // under mutex_
    void ApplyLoopTargets();                 // under mutex_
    void ApplyOneShotVolumes();
    void Housekeeping();  // main thread: worker errors to the log, silent leftover loops halted
    float SoundGain() const { return sound_muted_ ? 0.0F : sound_volume_; }
    void UpdateMusicTarget();
    static void MixMusic(void* self, uint8_t* stream, int length_bytes);
    static void RampLoop(int channel, void* stream, int length_bytes, void* voice);

    std::filesystem::path assets_dir_;
    std::vector<std::unique_ptr<Slot>> slots_;  // in clip-table order
    std::array<LoopVoice, kLoopChannels> loop_voices_;
    std::array<LoopSource, kLoopSources> sources_;      // [0] is the ambience
    std::array<float, kChannels> one_shot_volume_{};    // loudness asked for, before the sound volume
    std::array<uint64_t, kChannels> one_shot_order_{};  // when each channel's sound started (a count)
    uint64_t one_shots_started_ = 0;
    MusicState music_;
    UnknownClips unknown_;
    float sound_volume_ = 1.0F;
    float music_volume_ = 1.0F;
    bool sound_muted_ = false;
    bool music_muted_ = false;

    std::mutex
        mutex_;  // guards the loop sources and voices against the synthesis worker, and the fields below
    std::condition_variable made_;
    size_t made_count_ = 0;
    std::vector<std::string> worker_log_;  // errors from the worker, written to the log on the main thread
    std::jthread worker_;
};

}  // namespace engine
