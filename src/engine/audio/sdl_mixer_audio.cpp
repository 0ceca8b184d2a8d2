// The SDL2_mixer sound backend: channel pool, looping sources, music hook and background synthesis.
#include "engine/audio/sdl_mixer_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/audio/clip_bank.h"
#include "platform/services.h"

namespace engine {

namespace {

// Plays clips through SDL2_mixer's one global device and owns that device from opening to closing.
// Background workers synthesise or load the clips and publish each as an atomic chunk pointer; a
// one-shot whose clip is not made yet is dropped, while a loop or music track waits for it.
// Callers set target gains for loops and music, and the mixer's callbacks glide towards them
// sample by sample. The mutex covers the loop sources and voices, which both callers and workers
// change; the callbacks take no lock and share atomics instead.
constexpr int kOneShotGroup = 1;
constexpr int kFrameBytes = 4;  // 16-bit stereo
// Gain glides with a 25 ms time constant: quick enough to feel immediate, slow enough never to click.
const float kGlide = static_cast<float>(1.0 - std::exp(-1.0 / (0.025 * SdlMixerAudio::kDeviceRateHz)));
// A glide to zero only approaches it, so anything below this counts as faded out. From full gain
// that takes about 9.2 time constants, roughly 230 ms.
constexpr float kSilent = 1e-4F;
std::atomic<bool> g_device_open{false};  // SDL_mixer is one global device

// Maps gain 0..1 to the mixer's integer scale of 0..128: 0.5 becomes 64, and 0.003 rounds to 0.
int ToMixVolume(float gain) {
    return static_cast<int>(std::lround(std::clamp(gain, 0.0F, 1.0F) * MIX_MAX_VOLUME));
}

// Clamps first, because a sample beyond ±1 would not fit 16 bits. The scale is symmetric: -1
// becomes -32767, and 0.5 becomes 16384 after rounding.
int16_t ToPcm(float sample) {
    return static_cast<int16_t>(std::lround(std::clamp(sample, -1.0F, 1.0F) * 32767.0F));
}

}  // namespace

std::unique_ptr<SdlMixerAudio> SdlMixerAudio::Open(const std::filesystem::path& assets_dir,
                                                   std::string* error) {
    // Claims the device in one atomic step, so two simultaneous calls cannot both pass. This early
    // return leaves the flag set, since it belongs to the object that is already open; the later
    // failures clear it because they own the claim.
    if (g_device_open.exchange(true)) {
        *error = "the sound device is already open";
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        *error = SDL_GetError();
        g_device_open = false;
        return nullptr;
    }
    // No format changes allowed: SDL converts to the device, and every buffer here stays 16-bit stereo.
    if (Mix_OpenAudioDevice(kDeviceRateHz, AUDIO_S16SYS, 2, 1024, nullptr, 0) != 0) {
        *error = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        g_device_open = false;
        return nullptr;
    }
    Mix_AllocateChannels(kChannels);
    // Channels 0..7 are kept for loops, and group 1 spans channels 8..39, so a one-shot can never
    // land on a loop's channel.
    Mix_ReserveChannels(kLoopChannels);
    Mix_GroupChannels(kLoopChannels, kChannels - 1, kOneShotGroup);
    std::unique_ptr<SdlMixerAudio> audio(new SdlMixerAudio(assets_dir));
    Mix_HookMusic(&MixMusic, audio.get());
    // Started last, because a worker may start a waiting loop as soon as its clip is made and
    // needs the channels set up by then.
    audio->StartSynthesis();
    return audio;
}

SdlMixerAudio::SdlMixerAudio(std::filesystem::path assets_dir) : assets_dir_(std::move(assets_dir)) {
    // All slots exist before any worker starts, so the vector never grows while other threads
    // index it. Each slot sits behind a pointer because its atomic member makes it immovable.
    for (const auto& info : ClipTable()) {
        auto slot = std::make_unique<Slot>();
        slot->info = &info;
        slots_.push_back(std::move(slot));
    }
    // Voice i drives channel i, and source k owns voices 2k and 2k + 1; source 2, for example,
    // uses channels 4 and 5.
    for (int i = 0; i < kLoopChannels; ++i) {
        loop_voices_[static_cast<size_t>(i)].channel = i;
    }
    // The fixed name lets PlayLoop reach the ambience source as well, and keeps it from being
    // handed out as a free one.
    sources_[0].name = "ambience";
}

// Tears down in dependency order. The workers finish first, as they still create chunks and start
// channels; then the music hook and all channels stop, so nothing reads a chunk when it is freed;
// the device closes last.
SdlMixerAudio::~SdlMixerAudio() {
    if (worker_.joinable()) {
        worker_.join();
    }
    Mix_HookMusic(nullptr, nullptr);
    Mix_HaltChannel(-1);
    for (auto& slot : slots_) {
        if (Mix_Chunk* chunk = slot->chunk.exchange(nullptr)) {
            Mix_FreeChunk(chunk);
        }
    }
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    g_device_open = false;
}

void SdlMixerAudio::StartSynthesis() {
    worker_ = std::jthread([this] {
        ClipBank::SynthesizeEach(0, [this](const ClipInfo& info, synth::Samples samples) {
            OnClipMade(info, std::move(samples));
            // SDL keeps per-thread data (its error text) that it frees by itself only for its own threads.
            SDL_TLSCleanup();
        });
    });
}

// Publishes one finished clip, preferring a readable replacement file over the synthesised
// samples. Each call touches only its own slot until it takes the lock, so several clips can be
// converted at once.
void SdlMixerAudio::OnClipMade(const ClipInfo& info, std::vector<float> samples) {
    // The position in the clip table is the slot number, which requires `info` to refer to an
    // element of that table and not to a copy.
    const auto index = static_cast<size_t>(&info - ClipTable().data());
    Slot& slot = *slots_[index];
    Mix_Chunk* chunk = nullptr;
    std::string failure;
    const auto replacement = assets_dir_ / "sound" / (std::string(info.name) + ".wav");
    std::error_code ignored;
    if (std::filesystem::is_regular_file(replacement, ignored)) {
        chunk = Mix_LoadWAV(replacement.string().c_str());
        if (chunk == nullptr) {
            failure = "Could not read the sound file " + replacement.string() + " (" + Mix_GetError() +
                      "); the built-in clip plays instead";
        }
    }
    if (chunk == nullptr) {
        slot.pcm.resize(samples.size() * 2);
        for (size_t i = 0; i < samples.size(); ++i) {
            // The mono sample goes to both left and right, which is why the buffer is twice as
            // long.
            slot.pcm[2 * i] = slot.pcm[2 * i + 1] = ToPcm(samples[i]);
        }
        // The chunk points into `pcm` without copying it, so the vector must stay unchanged and
        // outlive the chunk.
        chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(slot.pcm.data()),
                                  static_cast<Uint32>(slot.pcm.size() * sizeof(int16_t)));
    }
    // Stored before the lock is taken, so no waiting loop is missed: a caller that held the lock
    // earlier has left its slot number for the scan below, and one that takes it later finds the
    // chunk. Release order makes the samples visible to whoever loads the pointer.
    slot.chunk.store(chunk, std::memory_order_release);
    std::lock_guard lock(mutex_);
    if (!failure.empty()) {
        worker_log_.push_back(std::move(failure));
    }
    ++made_count_;
    for (auto& source : sources_) {
        if (source.slot == static_cast<int>(index)) {
            RefreshSource(source);
        }
    }
    made_.notify_all();
}

// The lock is dropped before Housekeeping, which takes the same non-recursive mutex. Errors
// gathered by the workers are therefore logged even when the wait times out.
bool SdlMixerAudio::WaitUntilReady(std::chrono::milliseconds limit) {
    bool ready = false;
    {
        std::unique_lock lock(mutex_);
        ready = made_.wait_for(lock, limit, [&] { return made_count_ == slots_.size(); });
    }
    Housekeeping();
    return ready;
}

const Mix_Chunk* SdlMixerAudio::ChunkOf(std::string_view clip) const {
    const ClipInfo* info = FindClip(clip);
    return info == nullptr ? nullptr : ReadyChunk(static_cast<int>(info - ClipTable().data()));
}

Mix_Chunk* SdlMixerAudio::ReadyChunk(int slot) const {
    return slot < 0 ? nullptr : slots_[static_cast<size_t>(slot)]->chunk.load(std::memory_order_acquire);
}

int SdlMixerAudio::SlotOf(std::string_view clip) {
    if (!unknown_.Check(clip)) {
        return -1;
    }
    return static_cast<int>(FindClip(clip) - ClipTable().data());
}

// Runs at the start of the play calls, because the workers only queue their errors. The lines are
// swapped out under the lock and written after it, so logging never holds up a worker.
void SdlMixerAudio::Housekeeping() {
    std::vector<std::string> lines;
    {
        std::lock_guard lock(mutex_);
        lines.swap(worker_log_);
        // A voice that faded out and carries no wanted clip is halted, so silent loops cost nothing.
        for (size_t k = 0; k < sources_.size(); ++k) {
            for (int v = 0; v < 2; ++v) {
                LoopVoice& voice = loop_voices_[2 * k + static_cast<size_t>(v)];
                const bool wanted = sources_[k].slot >= 0 && sources_[k].active == v;
                if (!wanted && voice.slot >= 0 && voice.target.load() == 0.0F &&
                    voice.current.load() < kSilent) {
                    Mix_HaltChannel(voice.channel);
                    voice.slot = -1;
                }
            }
        }
    }
    for (const auto& line : lines) {
        platform::LogError(line);
    }
}

void SdlMixerAudio::PlayOneShot(std::string_view clip, float volume) {
    Housekeeping();
    const int slot = SlotOf(clip);
    Mix_Chunk* chunk = ReadyChunk(slot);
    if (chunk == nullptr || SoundGain() <= 0.0F || volume <= 0.0F) {
        return;  // unknown, still being made, or inaudible
    }
    // With all 32 channels busy the lowest start count loses: among counts 41, 39 and 40, the
    // channel with 39 is taken.
    int channel = Mix_GroupAvailable(kOneShotGroup);
    if (channel < 0) {
        // Every channel is busy: the sound that started first gives way (the mixer's own "oldest" only
        // knows milliseconds, and a burst of taps starts many sounds within one).
        channel = kLoopChannels;
        for (int c = kLoopChannels + 1; c < kChannels; ++c) {
            if (one_shot_order_[static_cast<size_t>(c)] < one_shot_order_[static_cast<size_t>(channel)]) {
                channel = c;
            }
        }
        Mix_HaltChannel(channel);
    }
    one_shot_order_[static_cast<size_t>(channel)] = ++one_shots_started_;
    one_shot_volume_[static_cast<size_t>(channel)] = std::clamp(volume, 0.0F, 1.0F);
    // Set before playback starts, so the first buffer does not use the volume left by the
    // channel's previous sound.
    Mix_Volume(channel, ToMixVolume(volume * SoundGain()));
    Mix_PlayChannel(channel, chunk, 0);
}

// Recomputes from the loudness first asked for, so muting and unmuting brings a sound back to its
// level: 0.5 at sound volume 0.5 gives 32, then 0, then 32 again.
void SdlMixerAudio::ApplyOneShotVolumes() {
    for (int channel = kLoopChannels; channel < kChannels; ++channel) {
        Mix_Volume(channel, ToMixVolume(one_shot_volume_[static_cast<size_t>(channel)] * SoundGain()));
    }
}

// Brings a source's two voices in line with its wanted clip: both fade out when there is none, the
// active one is re-aimed when it already has the clip, and otherwise the clip starts on the other
// voice. Runs on callers' threads and on workers.
void SdlMixerAudio::RefreshSource(LoopSource& source) {
    const size_t base = 2 * static_cast<size_t>(&source - sources_.data());
    LoopVoice* active = &loop_voices_[base + static_cast<size_t>(source.active)];
    LoopVoice* other = &loop_voices_[base + static_cast<size_t>(1 - source.active)];
    const float gain = source.volume * SoundGain();
    if (source.slot < 0) {
        active->target = 0.0F;
        other->target = 0.0F;
        return;
    }
    if (active->slot == source.slot) {
        active->target = gain;  // already there (perhaps fading): only its loudness follows
        other->target = 0.0F;
        return;
    }
    Mix_Chunk* chunk = ReadyChunk(source.slot);
    if (chunk == nullptr) {
        active->target = 0.0F;  // starts when the clip is made (OnClipMade refreshes the source)
        other->target = 0.0F;
        return;
    }
    // The new clip fades in on the other voice while the old one fades out.
    source.active = 1 - source.active;
    std::swap(active, other);
    other->target = 0.0F;
    // Must come before the writes below: once the channel is halted RampLoop no longer runs for
    // this voice, so it cannot overwrite the fresh zero in `current`.
    Mix_HaltChannel(active->channel);  // also drops its old gain effect
    active->current = 0.0F;
    active->target = gain;
    active->slot = source.slot;
    // The mixer's own volume stays at full because RampLoop applies the loudness. The effect is
    // registered before playing, so the very first buffer already rises from zero.
    Mix_Volume(active->channel, MIX_MAX_VOLUME);
    Mix_RegisterEffect(active->channel, &RampLoop, nullptr, active);
    Mix_PlayChannel(active->channel, chunk, -1);
}

void SdlMixerAudio::ApplyLoopTargets() {
    for (auto& source : sources_) {
        if (source.slot >= 0) {
            loop_voices_[2 * static_cast<size_t>(&source - sources_.data()) +
                         static_cast<size_t>(source.active)]
                .target = source.volume * SoundGain();
        }
    }
}

// An empty name fades the ambience out, while an unknown name returns early and leaves the present
// one playing.
void SdlMixerAudio::PlayAmbience(std::string_view clip) {
    Housekeeping();
    const int slot = clip.empty() ? -1 : SlotOf(clip);
    if (!clip.empty() && slot < 0) {
        return;
    }
    std::lock_guard lock(mutex_);
    sources_[0].slot = slot;
    RefreshSource(sources_[0]);
}

void SdlMixerAudio::SetAmbienceVolume(float volume) {
    std::lock_guard lock(mutex_);
    sources_[0].volume = std::clamp(volume, 0.0F, 1.0F);
    ApplyLoopTargets();
}

// Finds the source by name or claims a free one. Stopping a source that does not exist does
// nothing, and an unknown clip changes neither the source nor its volume.
void SdlMixerAudio::PlayLoop(std::string_view source_name, std::string_view clip, float volume) {
    Housekeeping();
    const int slot = clip.empty() ? -1 : SlotOf(clip);
    if (!clip.empty() && slot < 0) {
        return;
    }
    std::lock_guard lock(mutex_);
    auto it =
        std::find_if(sources_.begin(), sources_.end(), [&](const auto& s) { return s.name == source_name; });
    if (it == sources_.end()) {
        if (clip.empty()) {
            return;
        }
        it = std::find_if(sources_.begin() + 1, sources_.end(), [](const auto& s) { return s.name.empty(); });
        if (it == sources_.end()) {
            platform::LogWarning("No free looping source for \"" + std::string(source_name) + "\"; \"" +
                                 std::string(clip) + "\" not played");
            return;
        }
        it->name = source_name;
    }
    it->slot = slot;
    it->volume = std::clamp(volume, 0.0F, 1.0F);
    RefreshSource(*it);
    // Clearing the name frees the source at once, though its voices may still be fading; the
    // ambience keeps its name for good.
    if (slot < 0 && it != sources_.begin()) {
        it->name.clear();  // free for another source once stopped
    }
}

// Only records the wish in an atomic; MixMusic makes the change on the mixer's thread. An unknown
// track leaves the current one wanted.
void SdlMixerAudio::PlayMusic(std::string_view track) {
    Housekeeping();
    if (track.empty()) {
        music_.wanted_slot = -1;
        return;
    }
    const int slot = SlotOf(track);
    if (slot >= 0) {
        music_.wanted_slot = slot;
    }
}

void SdlMixerAudio::SetSoundVolume(float volume) {
    {
        std::lock_guard lock(mutex_);  // the synthesis worker reads it when it starts a waiting loop
        sound_volume_ = std::clamp(volume, 0.0F, 1.0F);
        ApplyLoopTargets();
    }
    // Outside the lock, since the workers never touch the one-shot channels.
    ApplyOneShotVolumes();
}

void SdlMixerAudio::SetSoundMuted(bool muted) {
    {
        std::lock_guard lock(mutex_);
        sound_muted_ = muted;
        ApplyLoopTargets();
    }
    ApplyOneShotVolumes();
}

void SdlMixerAudio::SetMusicVolume(float volume) {
    music_volume_ = std::clamp(volume, 0.0F, 1.0F);
    UpdateMusicTarget();
}

void SdlMixerAudio::SetMusicMuted(bool muted) {
    music_muted_ = muted;
    UpdateMusicTarget();
}

// Volume and mute are stored apart, so unmuting returns to the last volume, even one set while
// muted.
void SdlMixerAudio::UpdateMusicTarget() {
    music_.target = music_muted_ ? 0.0F : music_volume_;
}

// Fills one buffer of music on the mixer's thread. When the wanted track changes, the playing one
// first glides to silence and only a later buffer switches over, so tracks follow each other and
// never overlap.
void SdlMixerAudio::MixMusic(void* self, uint8_t* stream, int length_bytes) {
    auto* audio = static_cast<SdlMixerAudio*>(self);
    MusicState& music = audio->music_;
    // Cleared up front, so the early return below leaves silence and not stale data.
    std::memset(stream, 0, static_cast<size_t>(length_bytes));
    const int wanted = music.wanted_slot.load();
    if (music.playing_slot != wanted && (music.playing_slot < 0 || music.gain < kSilent)) {
        // The old track has faded out (or none played): the new one starts from its beginning.
        music.playing_slot = wanted;
        music.position_frames = 0;
        music.gain = 0.0F;
    }
    const Mix_Chunk* chunk = audio->ReadyChunk(music.playing_slot);
    // Less than one frame would make `track_frames` zero and the modulo below a division by zero.
    if (chunk == nullptr || chunk->alen < kFrameBytes) {
        return;
    }
    const float target = music.playing_slot == wanted ? music.target.load() : 0.0F;
    const size_t track_frames = chunk->alen / kFrameBytes;
    const auto* source = reinterpret_cast<const int16_t*>(chunk->abuf);
    auto* out = reinterpret_cast<int16_t*>(stream);
    size_t position = music.position_frames.load() % track_frames;
    float gain = music.gain;
    const auto frames = static_cast<size_t>(length_bytes / kFrameBytes);
    for (size_t frame = 0; frame < frames; ++frame) {
        gain += (target - gain) * kGlide;
        // The gain glides between values in 0..1, so the product always fits 16 bits.
        out[2 * frame] = static_cast<int16_t>(static_cast<float>(source[2 * position]) * gain);
        out[2 * frame + 1] = static_cast<int16_t>(static_cast<float>(source[2 * position + 1]) * gain);
        position = position + 1 == track_frames ? 0 : position + 1;
    }
    music.gain = gain;
    music.position_frames = position;
}

// Scales the channel's buffer in place. The target is read once per buffer and the gain carried
// over in `current`, so consecutive buffers join without a step; rising from 0 to 1, it reaches
// about 0.63 after 1102 frames.
void SdlMixerAudio::RampLoop(int /*channel*/, void* stream, int length_bytes, void* voice_ptr) {
    auto* voice = static_cast<LoopVoice*>(voice_ptr);
    const float target = voice->target.load(std::memory_order_relaxed);
    float gain = voice->current.load(std::memory_order_relaxed);
    auto* samples = static_cast<int16_t*>(stream);
    const auto frames = static_cast<size_t>(length_bytes / kFrameBytes);
    for (size_t frame = 0; frame < frames; ++frame) {
        gain += (target - gain) * kGlide;
        samples[2 * frame] = static_cast<int16_t>(static_cast<float>(samples[2 * frame]) * gain);
        samples[2 * frame + 1] = static_cast<int16_t>(static_cast<float>(samples[2 * frame + 1]) * gain);
    }
    voice->current.store(gain, std::memory_order_relaxed);
}

}  // namespace engine
