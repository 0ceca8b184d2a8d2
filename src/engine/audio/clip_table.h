// The game's sound clips: each name, what it is for, its kind and length bound, and its synthesis.
#pragma once

#include <span>
#include <string_view>

#include "engine/audio/synth.h"

namespace engine {

enum class ClipKind {
    OneShot,  // played once; starts and ends at silence
    Loop,     // ambience or a panel's busy sound; its end joins its start
    Music,    // a music track; loops like a Loop, but plays on the music channel
};

struct ClipInfo {
    std::string_view name;
    ClipKind kind;
    double max_seconds;    // the clip is never longer
    std::string_view use;  // where the game plays it
    synth::Samples (*synthesize)();
};

// Every clip the game names, one-shots first, then loops, then music.
std::span<const ClipInfo> ClipTable();
// Null for a name the game does not use.
const ClipInfo* FindClip(std::string_view name);

// The music track the world map plays (the game's track 0).
inline constexpr std::string_view kMusicTrack0 = "music0";
// The music track the planet view plays (the game's track 1).
inline constexpr std::string_view kMusicTrack1 = "music1";

}  // namespace engine
