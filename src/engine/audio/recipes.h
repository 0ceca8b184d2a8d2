// Synthesis recipes of the clips, grouped by the files that hold them; clip_table.cpp names them.
#pragma once

#include "engine/audio/synth.h"

namespace engine::recipes {

// Interface clicks and readouts (interface_clips.cpp).
synth::Samples Grab1();
synth::Samples Grab2();
synth::Samples Gravel2();
synth::Samples Readout1();
synth::Samples Scramble4();
synth::Samples Scramble6();
synth::Samples Scramble8();
synth::Samples Sonar1();

// Rewards and losses (reward_clips.cpp).
synth::Samples Achieve();
synth::Samples Bubble1();
synth::Samples Bubble2();
synth::Samples Coin1();
synth::Samples CoinsMany1();
synth::Samples CoinsMany2();
synth::Samples Powerup1();
synth::Samples Powerdown1();
synth::Samples Lose1();

// Movement and impacts (motion_clips.cpp).
synth::Samples ArrowWhoosh();
synth::Samples Whoosh1();
synth::Samples Rocket2();
synth::Samples Drop1();
synth::Samples AxeChop();

// Radio voices (voice_clips.cpp).
synth::Samples VoiceTransport1();
synth::Samples VoiceTransport2();
synth::Samples VoiceYessir1();
synth::Samples VoiceYessir2();

// Loops (loop_clips.cpp).
synth::Samples AmbienceEnergy();
synth::Samples AmbienceKnights();
synth::Samples AmbienceHangar();
synth::Samples Process1();
synth::Samples Process2();
synth::Samples Processor1();

// Music (music_track.cpp, music_track_planet.cpp).
synth::Samples Music0();
synth::Samples Music1();

}  // namespace engine::recipes
