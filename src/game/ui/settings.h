// The player's settings in the preference store: sound, music, shadows, frame sync, graphics quality.
#pragma once

namespace starhold {

struct Settings {
    // Set from the stored switches by LoadSettings.
    static bool soundEnabled;
    static bool musicEnabled;  // also needs soundEnabled
    static bool shadowsEnabled;

    // Writes the missing defaults ("sound", "music", "shadows", "vsync" 1), sets the flags and applies them.
    static void LoadSettings();
    // Frame sync every vertical blank ("vsync" 1) rather than every second one; writes 1 when missing.
    static bool GetVSync();
    static void SetVSync();
    // Mutes or unmutes the sounds and the music as the switches say.
    static void CheckSoundsState();
};

}  // namespace starhold
