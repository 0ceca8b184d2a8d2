// The clip table: every sound the game plays by name, where it is used and the recipe that makes it.
#include "engine/audio/clip_table.h"

#include <array>

#include "engine/audio/recipes.h"

namespace engine {

namespace {

using enum ClipKind;

// The fixed list of clips that the rest of the audio code looks up or walks, each row joining a
// name to its kind, length bound and recipe. The rows hold function pointers, so nothing is
// synthesised until a caller such as ClipBank invokes one. ClipBank keeps its results in row order
// and, within one kind, starts synthesis in that order too. The array's size is part of its type:
// a row beyond 34 does not compile, while a missing one would leave an empty name and a null
// recipe at the end, which ClipBank would then call.
constexpr std::array<ClipInfo, 34> kClips = {{
    {"grab1", OneShot, 0.1, "every button, taps on planets and bubbles", &recipes::Grab1},
    {"grab2", OneShot, 0.15, "a ship picked on the map, an empty spot tapped, send pressed", &recipes::Grab2},
    {"gravel2", OneShot, 0.35, "terraforming controls, a planet picked on the map", &recipes::Gravel2},
    {"readout1", OneShot, 0.2, "the map's send button refreshed", &recipes::Readout1},
    {"scramble4", OneShot, 0.35, "an info window opens, a transport's arrival report", &recipes::Scramble4},
    {"scramble6", OneShot, 0.6, "a trader ship arrives at a main planet", &recipes::Scramble6},
    {"scramble8", OneShot, 0.35, "a rival's ship picked on the map", &recipes::Scramble8},
    {"sonar1", OneShot, 1.0, "the map's sonar while enemy ships are out", &recipes::Sonar1},
    {"achieve", OneShot, 1.1, "a planet bought, an expedition home, new finds, an upgrade done",
     &recipes::Achieve},
    {"bubble1", OneShot, 0.2, "a resource bubble appears", &recipes::Bubble1},
    {"bubble2", OneShot, 0.1, "a bubble pops, a trader ship is hit", &recipes::Bubble2},
    {"coin1", OneShot, 0.35, "a flying coin arrives", &recipes::Coin1},
    {"coins_many1", OneShot, 0.6, "gold added", &recipes::CoinsMany1},
    {"coins_many2", OneShot, 0.45, "gold spent", &recipes::CoinsMany2},
    {"powerup1", OneShot, 0.5, "the send panel opens, the level rises, an upgrade starts",
     &recipes::Powerup1},
    {"powerdown1", OneShot, 0.45, "an upgrade cancelled, units deselected", &recipes::Powerdown1},
    {"lose1", OneShot, 1.15, "a rival captures a planet", &recipes::Lose1},
    {"arrow_whoosh", OneShot, 0.4, "the view swings to another planet, a building starts landing",
     &recipes::ArrowWhoosh},
    {"whoosh1", OneShot, 0.7, "a transport warps, the player captures a planet", &recipes::Whoosh1},
    {"rocket2", OneShot, 1.3, "an expedition rocket lifts off", &recipes::Rocket2},
    {"drop1", OneShot, 0.35, "a building touches down on a main planet", &recipes::Drop1},
    {"axe_chop", OneShot, 0.2, "a building touches down on a colony", &recipes::AxeChop},
    {"voice_transport1", OneShot, 1.0, "units are sent", &recipes::VoiceTransport1},
    {"voice_transport2", OneShot, 1.0, "a second voice for sending (unused)", &recipes::VoiceTransport2},
    {"voice_yessir1", OneShot, 1.0, "one of the player's ships picked on the map", &recipes::VoiceYessir1},
    {"voice_yessir2", OneShot, 1.0, "a second voice for acknowledging (unused)", &recipes::VoiceYessir2},
    {"ambience_energy", Loop, 8.0, "the planet view's ambience", &recipes::AmbienceEnergy},
    {"ambience_knights", Loop, 8.0, "a darker ambience (unused)", &recipes::AmbienceKnights},
    {"ambience_hangar", Loop, 8.0, "a hangar's room tone (unused)", &recipes::AmbienceHangar},
    {"process1", Loop, 2.0, "the units panel while its base trains", &recipes::Process1},
    {"process2", Loop, 2.0, "a charging pulse (unused)", &recipes::Process2},
    {"processor1", Loop, 2.0, "the units panel while its planet upgrades units", &recipes::Processor1},
    {kMusicTrack0, Music, 48.0, "the world map's music", &recipes::Music0},
    {kMusicTrack1, Music, 43.0, "the planet view's music", &recipes::Music1},
}};

}  // namespace

// The span views static storage, so it stays valid for the whole run and every call gives the same
// addresses. ClipBank::Synthesize depends on that: it subtracts its own table's start from a
// ClipInfo address that SynthesizeEach took from a separate call, and uses the difference as the
// clip's index.
std::span<const ClipInfo> ClipTable() {
    return kClips;
}

// Compares names exactly, case included, from the first row on: "coin1" stops at index 11, while
// "Coin1" runs through all rows and gives null. If two rows shared a name, the earlier would win.
const ClipInfo* FindClip(std::string_view name) {
    // Iterates by reference because the address is returned; a copy would leave the caller with a
    // dangling pointer.
    for (const auto& clip : kClips) {
        if (clip.name == name) {
            return &clip;
        }
    }
    return nullptr;
}

}  // namespace engine
