// Stored settings: defaults written on the first start, and the sound and music switches applied.
#include <gtest/gtest.h>

#include "game/ui/settings.h"
#include "support/game_harness.h"

namespace testing_support {
namespace {

// Both tests boot a whole game in a harness and judge the result by what reaches its silent audio
// device. The HTTP fallback must be set before BootUntilStarted, and so must any stored switch the
// boot should find. The first test reads each switch with a default of 0, so a 1 can only have
// been written.
TEST(Settings, AFirstStartWritesTheDefaultsAndPlaysTheMapMusic) {
    GameHarness game;
    const engine::SilentAudio& audio = game.audio;
    game.http.SetFallback(FakeReply::Text(kServerTime));
    ASSERT_TRUE(game.BootUntilStarted());
    for (const char* key : {"sound", "music", "shadows", "vsync"}) {
        EXPECT_EQ(game.prefs->GetInt(key, 0), 1) << key;
    }
    EXPECT_EQ(audio.Music(), "music0");
    EXPECT_FLOAT_EQ(audio.MusicVolume(), 0.6F);
    EXPECT_FLOAT_EQ(audio.SoundVolume(), 1.0F);
}

// Music plays only while sounds are on too.
TEST(Settings, SoundsOffSilenceTheMusicWhateverItsSwitch) {
    const struct {
        int sound;
        int music;
        bool sounds_heard;
        bool music_heard;
    } cases[] = {{1, 1, true, true}, {1, 0, true, false}, {0, 1, false, false}, {0, 0, false, false}};
    for (const auto& item : cases) {
        // A new game for each row keeps the prefs and volumes of one row out of the next.
        GameHarness game;
        const engine::SilentAudio& audio = game.audio;
        game.prefs->SetInt("sound", item.sound);
        game.prefs->SetInt("music", item.music);
        game.http.SetFallback(FakeReply::Text(kServerTime));
        ASSERT_TRUE(game.BootUntilStarted());
        EXPECT_EQ(audio.SoundVolume() > 0.0F, item.sounds_heard) << item.sound << "/" << item.music;
        EXPECT_EQ(audio.MusicVolume() > 0.0F, item.music_heard) << item.sound << "/" << item.music;
        // The flag is the combined result, not the stored switch: in row 0/1 music is stored as 1,
        // yet it must be false.
        EXPECT_EQ(starhold::Settings::musicEnabled, item.music_heard);
    }
}

}  // namespace
}  // namespace testing_support
