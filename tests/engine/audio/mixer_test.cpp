// The SDL2_mixer backend on SDL's dummy driver, and the silent fallback when no driver opens.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "engine/audio/clip_table.h"
#include "engine/audio/sdl_audio.h"
#include "engine/audio/sdl_mixer_audio.h"
#include "engine/audio/silent_audio.h"
#include "engine/audio/wav_file.h"
#include "engine/log/memory_log.h"
#include "platform/services.h"

namespace {

using engine::SdlMixerAudio;
using namespace std::chrono_literals;

// Checks the mixer backend through SDL_mixer's own channel state and the backend's target gains,
// so no assertion depends on hearing sound. The fixture installs a memory log and a temporary
// sound folder per test; OpenDummy then picks the dummy driver, opens the backend and waits for
// its clips. WAV files therefore have to be in the folder before the backend opens. Log lines are
// counted by level and text, which lets the tests demand exactly one warning. Teardown destroys
// the backend before SDL quits and before the log is uninstalled.
int CountLines(const engine::MemoryLog& log, platform::LogLevel level, std::string_view text) {
    int count = 0;
    for (const auto& line : log.Lines()) {
        count += line.level == level && line.text.find(text) != std::string::npos ? 1 : 0;
    }
    return count;
}

// Channels playing exactly this chunk.
std::vector<int> ChannelsPlaying(const Mix_Chunk* chunk) {
    // Mix_GetChunk can still return the last chunk of a channel that has finished, so Mix_Playing
    // has to agree before a channel counts. Chunks are compared by address, not by content.
    std::vector<int> channels;
    for (int c = 0; c < SdlMixerAudio::kChannels; ++c) {
        if (Mix_Playing(c) != 0 && Mix_GetChunk(c) == chunk) {
            channels.push_back(c);
        }
    }
    return channels;
}

class MixerTest : public testing::Test {
  protected:
    void SetUp() override {
        platform::Install({.log = &log_});
        // Process id and test name together keep parallel runs from sharing, or deleting, each
        // other's folder.
        assets_ = std::filesystem::temp_directory_path() /
                  ("starhold_audio_" + std::to_string(::getpid()) + "_" +
                   testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(assets_ / "sound");
    }
    void TearDown() override {
        // The backend has to go first, while SDL is still running and the log is still installed.
        audio_.reset();
        SDL_Quit();  // this process owns SDL: let it free what it keeps between subsystem starts
        platform::Install({});
        std::filesystem::remove_all(assets_);
    }

    // Opens on the dummy driver (set before SDL starts its audio) and waits for the clips.
    SdlMixerAudio& OpenDummy() {
        // The variable stays set for the rest of the process, so each test sets the driver it
        // needs before opening.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        audio_ = engine::OpenSdlAudio(assets_);
        // OpenSdlAudio hands back either backend behind the same interface; the cast tells which
        // one it chose.
        auto* mixer = dynamic_cast<SdlMixerAudio*>(audio_.get());
        EXPECT_NE(mixer, nullptr);
        EXPECT_TRUE(mixer->WaitUntilReady(60s));
        return *mixer;
    }

    engine::MemoryLog log_;
    std::filesystem::path assets_;
    std::unique_ptr<platform::Audio> audio_;
};

TEST_F(MixerTest, EveryClipIsLoadedOnTheDummyDevice) {
    auto& audio = OpenDummy();
    for (const auto& info : engine::ClipTable()) {
        const Mix_Chunk* chunk = audio.ChunkOf(info.name);
        ASSERT_NE(chunk, nullptr) << info.name;
        EXPECT_GT(chunk->alen, 0U);
        // alen counts bytes and a device frame takes 4 of them, so a clip limited to 0.5 s may
        // hold 2 * kDeviceRateHz bytes. The extra 4 allow one more frame for rounding.
        EXPECT_LE(chunk->alen, static_cast<Uint32>(info.max_seconds * SdlMixerAudio::kDeviceRateHz * 4 + 4));
    }
    EXPECT_EQ(log_.Lines().size(), 0U);
}

TEST_F(MixerTest, OneShotsNeverRunOutOfChannelsAndTheOldestGivesWay) {
    auto& audio = OpenDummy();
    const Mix_Chunk* sonar = audio.ChunkOf("sonar1");
    audio.PlayOneShot("sonar1", 1.0F);
    // Three times the pool size: the first round pushes out the sonar, the later ones make the
    // clip replace its own older copies.
    for (int i = 0; i < 3 * SdlMixerAudio::kOneShotChannels; ++i) {
        audio.PlayOneShot("lose1", 0.5F);  // long enough to still play when the pool is full
    }
    EXPECT_TRUE(ChannelsPlaying(sonar).empty()) << "the first sound should have been replaced";
    EXPECT_EQ(ChannelsPlaying(audio.ChunkOf("lose1")).size(),
              static_cast<size_t>(SdlMixerAudio::kOneShotChannels));
    // The pool is full at this point, so this sound can only play by taking a channel from a
    // running one.
    audio.PlayOneShot("achieve", 1.0F);
    EXPECT_EQ(ChannelsPlaying(audio.ChunkOf("achieve")).size(), 1U);
    // Loop channels are numbered from 0, with the one-shot pool above them.
    for (int c = 0; c < SdlMixerAudio::kLoopChannels; ++c) {
        EXPECT_EQ(Mix_Playing(c), 0) << "one-shots stay off the loop channels";
    }
}

TEST_F(MixerTest, SoundVolumeAndMuteApplyAtOnceToPlayingClipsAndLoops) {
    auto& audio = OpenDummy();
    // The clip's own volume of 0.5 stays a factor in what follows: 0.5 * 128 gives the 64 of the
    // first case.
    audio.PlayOneShot("lose1", 0.5F);
    const int channel = ChannelsPlaying(audio.ChunkOf("lose1")).at(0);
    audio.PlayAmbience("ambience_energy");
    audio.SetAmbienceVolume(0.5F);
    audio.PlayLoop("units_panel", "processor1", 0.2F);
    const int ambience = ChannelsPlaying(audio.ChunkOf("ambience_energy")).at(0);
    const int panel = ChannelsPlaying(audio.ChunkOf("processor1")).at(0);
    EXPECT_LT(ambience, SdlMixerAudio::kLoopChannels);
    EXPECT_LT(panel, SdlMixerAudio::kLoopChannels);
    // Channels 0 and 1 form one pair, 2 and 3 the next, so dividing by 2 gives the pair's number.
    EXPECT_NE(ambience / 2, panel / 2) << "each source has its own pair of channels";

    struct Case {
        float sound_volume;
        bool muted;
        int one_shot_mix_volume;  // of MIX_MAX_VOLUME 128
        float ambience_gain;
        float panel_gain;
    };
    // Gains multiply: at sound volume 0.5 the one-shot gets 0.5 * 0.5 * 128 = 32, the ambience 0.5
    // * 0.5 = 0.25 and the panel 0.2 * 0.5 = 0.1. The last case repeats the second, to show that
    // unmuting brings back the volumes set before.
    for (const Case& c : {Case{1.0F, false, 64, 0.5F, 0.2F}, Case{0.5F, false, 32, 0.25F, 0.1F},
                          Case{0.5F, true, 0, 0.0F, 0.0F}, Case{0.5F, false, 32, 0.25F, 0.1F}}) {
        audio.SetSoundVolume(c.sound_volume);
        audio.SetSoundMuted(c.muted);
        // A volume of -1 only queries the channel. Loops are checked by the gain they head for,
        // since they fade and their momentary gain depends on timing.
        EXPECT_EQ(Mix_Volume(channel, -1), c.one_shot_mix_volume);
        EXPECT_FLOAT_EQ(audio.LoopChannelTarget(ambience), c.ambience_gain);
        EXPECT_FLOAT_EQ(audio.LoopChannelTarget(panel), c.panel_gain);
        EXPECT_NE(Mix_Playing(ambience), 0) << "a muted ambience keeps its place";
    }
    audio.SetSoundMuted(true);
    audio.PlayOneShot("grab1", 1.0F);
    EXPECT_TRUE(ChannelsPlaying(audio.ChunkOf("grab1")).empty()) << "nothing starts while muted";
}

TEST_F(MixerTest, LoopSourcesCrossFadeAndRepeatedRequestsChangeNothing) {
    auto& audio = OpenDummy();
    audio.PlayAmbience("ambience_energy");
    const int first = ChannelsPlaying(audio.ChunkOf("ambience_energy")).at(0);
    for (int frame = 0; frame < 5; ++frame) {
        audio.PlayAmbience("ambience_energy");  // the planet view asks every frame
    }
    // The same single channel shows that the repeats neither restarted the clip elsewhere nor
    // started a second copy.
    EXPECT_EQ(ChannelsPlaying(audio.ChunkOf("ambience_energy")), std::vector<int>{first});

    audio.PlayAmbience("ambience_hangar");
    const int second = ChannelsPlaying(audio.ChunkOf("ambience_hangar")).at(0);
    // The new clip takes the other channel of the same pair, so old and new can sound together
    // during the fade.
    EXPECT_EQ(second / 2, first / 2);
    EXPECT_NE(second, first);
    EXPECT_FLOAT_EQ(audio.LoopChannelTarget(first), 0.0F) << "the old clip fades out";
    // No ambience volume was set in this test, so the target is the full default gain.
    EXPECT_FLOAT_EQ(audio.LoopChannelTarget(second), 1.0F);

    audio.PlayLoop("units_panel", "process1", 1.0F);
    const int panel = ChannelsPlaying(audio.ChunkOf("process1")).at(0);
    audio.PlayLoop("units_panel", "", 0.0F);
    EXPECT_FLOAT_EQ(audio.LoopChannelTarget(panel), 0.0F);
    audio.PlayAmbience("");
    EXPECT_FLOAT_EQ(audio.LoopChannelTarget(second), 0.0F);
}

TEST_F(MixerTest, MusicFollowsItsVolumeAndKeepsItsPlaceWhileMuted) {
    auto& audio = OpenDummy();
    // Polls for up to 400 * 5 ms = 2 s, as the position moves only when the device asks for data.
    // On a time-out it returns the unchanged position and leaves the failure to the caller's
    // assertion.
    auto wait_for_position_beyond = [&](size_t frames) {
        for (int i = 0; i < 400 && audio.MusicPositionFrames() <= frames; ++i) {
            std::this_thread::sleep_for(5ms);
        }
        return audio.MusicPositionFrames();
    };
    audio.PlayMusic(engine::kMusicTrack0);
    const size_t started = wait_for_position_beyond(0);
    ASSERT_GT(started, 0U) << "the dummy device should pull music";
    audio.SetMusicVolume(0.6F);
    EXPECT_FLOAT_EQ(audio.MusicTarget(), 0.6F);
    audio.SetSoundMuted(true);
    EXPECT_FLOAT_EQ(audio.MusicTarget(), 0.6F) << "the sound switch leaves the music to the game";
    audio.SetMusicMuted(true);
    EXPECT_FLOAT_EQ(audio.MusicTarget(), 0.0F);
    // The position has to move on although the target is 0: muted music keeps running silently
    // instead of pausing.
    const size_t muted = wait_for_position_beyond(started);
    EXPECT_GT(muted, started);
    audio.SetMusicMuted(false);
    audio.SetSoundMuted(false);
    // The volume of 0.6 was kept through the mute and needs no second SetMusicVolume.
    EXPECT_FLOAT_EQ(audio.MusicTarget(), 0.6F);
    audio.PlayMusic(engine::kMusicTrack0);  // the same track again does not restart it
    EXPECT_GE(wait_for_position_beyond(muted), muted);
}

// Both backends check names the same way: one warning per unknown name, however often it is asked for.
TEST_F(MixerTest, UnknownClipIsLoggedOnceAndSkipped) {
    auto& mixer = OpenDummy();
    engine::SilentAudio silent;
    for (platform::Audio* audio :
         {static_cast<platform::Audio*>(&mixer), static_cast<platform::Audio*>(&silent)}) {
        // Each backend starts from an empty log, so the counts below belong to it alone.
        log_.Clear();
        for (int frame = 0; frame < 3; ++frame) {
            audio->PlayOneShot("grab9", 1.0F);
            audio->PlayAmbience("ambience_moon");
            audio->PlayMusic("music7");
        }
        // A known name must add no line, which the total of 3 below confirms: nine unknown
        // requests, three distinct names.
        audio->PlayOneShot("grab1", 1.0F);
        for (const char* name : {"grab9", "ambience_moon", "music7"}) {
            EXPECT_EQ(CountLines(log_, platform::LogLevel::Warning, name), 1) << name;
        }
        EXPECT_EQ(log_.Lines().size(), 3U);
    }
    // Only the known clip counts as played; the three requests for the unknown one do not.
    EXPECT_EQ(silent.OneShotCount(), 1);
}

TEST_F(MixerTest, AWavInTheSoundFolderReplacesTheClipAndABrokenOneIsReported) {
    // Written at the device rate, the 1000 samples need no resampling and become 1000 frames of 4
    // bytes.
    const std::vector<float> beep(1000, 0.25F);
    ASSERT_TRUE(engine::WriteWav(assets_ / "sound" / "grab1.wav", beep, SdlMixerAudio::kDeviceRateHz));
    std::ofstream(assets_ / "sound" / "grab2.wav") << "not a sound file";
    auto& audio = OpenDummy();
    EXPECT_EQ(audio.ChunkOf("grab1")->alen, 1000U * 4);
    EXPECT_GT(audio.ChunkOf("grab2")->alen, 0U) << "the built-in clip stands in";
    EXPECT_EQ(CountLines(log_, platform::LogLevel::Error, "grab2.wav"), 1);
}

TEST_F(MixerTest, WithoutADeviceTheGameGetsSilenceAndOneWarning) {
    setenv("SDL_AUDIODRIVER", "nonexistent", 1);
    // Opened directly, because OpenDummy would set the driver back and expect the mixer backend.
    audio_ = engine::OpenSdlAudio(assets_);
    auto* silent = dynamic_cast<engine::SilentAudio*>(audio_.get());
    ASSERT_NE(silent, nullptr);
    EXPECT_EQ(CountLines(log_, platform::LogLevel::Warning, "No sound device"), 1);
    audio_->PlayMusic(engine::kMusicTrack0);
    audio_->PlayOneShot("grab1", 1.0F);
    audio_->SetMusicMuted(true);
    EXPECT_EQ(silent->Music(), engine::kMusicTrack0);
    // Muting shows up as volume 0 while the track stays selected.
    EXPECT_EQ(silent->MusicVolume(), 0.0F);
    // The one line is the missing-device warning; playing and muting on the silent backend add
    // nothing.
    EXPECT_EQ(log_.Lines().size(), 1U);
}

}  // namespace
