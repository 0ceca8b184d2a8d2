// Rewards and losses: achievements, bubbles, coins, power up and down, a lost planet.
#include <array>

#include "engine/audio/recipes.h"

namespace engine::recipes {

using namespace synth;

namespace {

// A soft glassy bell: mostly the fundamental, a touch of octave and twelfth.
constexpr std::array<Partial, 3> kGlass = {{{1.0, 0.7, 0.55}, {2.0, 0.22, 0.3}, {3.0, 0.08, 0.18}}};
// A small coin: inharmonic partials of a struck disc, short.
constexpr std::array<Partial, 3> kCoin = {{{1.0, 0.6, 0.16}, {2.76, 0.25, 0.08}, {5.4, 0.12, 0.05}}};

}  // namespace

Samples Achieve() {
    // A rising major arpeggio that lands on a ringing chord.
    Samples out(Frames(1.1), 0.0F);
    constexpr std::array<double, 4> kRun = {72, 76, 79, 84};  // C5 E5 G5 C6
    for (size_t i = 0; i < kRun.size(); ++i) {
        AddBell(out, 0.085 * static_cast<double>(i), NoteHz(kRun[i]), kGlass, 0.5, 0.004);
    }
    constexpr std::array<Partial, 3> kLong = {{{1.0, 0.7, 0.75}, {2.0, 0.2, 0.45}, {3.0, 0.06, 0.25}}};
    for (const double note : {79.0, 84.0, 88.0}) {
        AddBell(out, 0.34, NoteHz(note), kLong, 0.4, 0.006);
    }
    AddTone(out, 0.34,
            {.start_hz = NoteHz(96),
             .end_hz = NoteHz(96),
             .vibrato_hz = 6,
             .vibrato_depth = 0.004,
             .envelope = {.attack_s = 0.08, .decay_s = 0.5, .curve = 3},
             .gain = 0.08});
    AddReverb(out, 0.3, 0.75, 5000);
    out.resize(Frames(1.1));
    FinishOneShot(out, 0.6F);
    return out;
}

Samples Bubble1() {
    // A rounded rising "bloop".
    Samples out;
    AddTone(out, 0.0,
            {.start_hz = 260,
             .end_hz = 820,
             .glide_s = 0.09,
             .vibrato_hz = 30,
             .vibrato_depth = 0.02,
             .envelope = {.attack_s = 0.01, .hold_s = 0.02, .decay_s = 0.11, .curve = 4}});
    FinishOneShot(out, 0.4F);
    return out;
}

Samples Bubble2() {
    // A quick bright "plip" that jumps up: the bubble bursting.
    Samples out;
    Noise noise(SeedOf("bubble2"));
    AddTone(out, 0.0,
            {.start_hz = 900,
             .end_hz = 2300,
             .glide_s = 0.025,
             .envelope = {.attack_s = 0.001, .decay_s = 0.06, .curve = 7}});
    Biquad hiss;
    hiss.BandPass(5000, 1.5);
    for (size_t i = 0; i < Frames(0.008); ++i) {
        out[i] += 0.4F * static_cast<float>(Bump(SecondsOf(i), 0.008, 0.1)) * hiss.Process(noise.White());
    }
    FinishOneShot(out, 0.45F);
    return out;
}

Samples Coin1() {
    // Two quick high notes, the second ringing: a coin lands.
    Samples out;
    AddTone(out, 0.0,
            {.start_hz = NoteHz(83),
             .end_hz = NoteHz(83),
             .wave = Wave::SoftSquare,
             .envelope = {.attack_s = 0.002, .hold_s = 0.05, .decay_s = 0.02, .curve = 2}});
    AddTone(out, 0.07,
            {.start_hz = NoteHz(88),
             .end_hz = NoteHz(88),
             .wave = Wave::SoftSquare,
             .envelope = {.attack_s = 0.002, .hold_s = 0.03, .decay_s = 0.22, .curve = 4}});
    LowPassAll(out, 5000);
    FinishOneShot(out, 0.35F);
    return out;
}

Samples CoinsMany1() {
    // A shower of coins, climbing: gold coming in.
    Samples out(Frames(0.6), 0.0F);
    Noise noise(SeedOf("coins_many1"));
    constexpr std::array<double, 5> kPentatonic = {84, 86, 88, 91, 93};
    for (int i = 0; i < 11; ++i) {
        const double t = 0.038 * i + noise.Uniform(0.0, 0.012);
        const double note = kPentatonic[static_cast<size_t>(noise.Below(5))] + (i > 5 ? 12 : 0);
        AddBell(out, t, NoteHz(note), kCoin, noise.Uniform(0.35, 0.6));
    }
    out.resize(Frames(0.6));
    FinishOneShot(out, 0.5F);
    return out;
}

Samples CoinsMany2() {
    // A few coins tumbling downwards with a soft rustle: gold paid out.
    Samples out(Frames(0.45), 0.0F);
    Noise noise(SeedOf("coins_many2"));
    constexpr std::array<double, 6> kFalling = {88, 86, 83, 81, 79, 76};
    for (size_t i = 0; i < kFalling.size(); ++i) {
        AddBell(out, 0.05 * static_cast<double>(i) + noise.Uniform(0.0, 0.01), NoteHz(kFalling[i]), kCoin,
                0.5);
    }
    Biquad rustle;
    rustle.BandPass(3500, 0.8);
    for (size_t i = 0; i < Frames(0.3); ++i) {
        out[i] += 0.08F * static_cast<float>(Bump(SecondsOf(i), 0.3, 0.2)) * rustle.Process(noise.White());
    }
    out.resize(Frames(0.45));
    FinishOneShot(out, 0.45F);
    return out;
}

Samples Powerup1() {
    // A quick rising arpeggio over a rising sweep: charging up.
    Samples out;
    constexpr std::array<double, 7> kSteps = {60, 64, 67, 72, 76, 79, 84};
    for (size_t i = 0; i < kSteps.size(); ++i) {
        AddTone(out, 0.042 * static_cast<double>(i),
                {.start_hz = NoteHz(kSteps[i]),
                 .end_hz = NoteHz(kSteps[i]),
                 .wave = Wave::SoftSquare,
                 .envelope = {.attack_s = 0.004,
                              .hold_s = 0.02,
                              .decay_s = 0.06 + 0.02 * static_cast<double>(i),
                              .curve = 4},
                 .gain = 0.45});
    }
    AddTone(out, 0.0,
            {.start_hz = 200,
             .end_hz = 800,
             .wave = Wave::Triangle,
             .envelope = {.attack_s = 0.05, .hold_s = 0.15, .decay_s = 0.2},
             .gain = 0.35});
    LowPassAll(out, 4500);
    FinishOneShot(out, 0.45F);
    return out;
}

Samples Powerdown1() {
    // A falling, slowing wobble: winding down.
    Samples out;
    AddTone(out, 0.0,
            {.start_hz = 720,
             .end_hz = 150,
             .wave = Wave::Triangle,
             .vibrato_hz = 14,
             .vibrato_depth = 0.03,
             .envelope = {.attack_s = 0.01, .hold_s = 0.12, .decay_s = 0.24, .curve = 3}});
    AddTone(out, 0.0,
            {.start_hz = 1440,
             .end_hz = 300,
             .envelope = {.attack_s = 0.01, .hold_s = 0.05, .decay_s = 0.2, .curve = 4},
             .gain = 0.2});
    LowPassAll(out, 3000);
    FinishOneShot(out, 0.45F);
    return out;
}

Samples Lose1() {
    // A slow minor descent: a planet lost to a rival.
    Samples out(Frames(1.15), 0.0F);
    constexpr std::array<double, 4> kNotes = {67, 63, 60, 59};  // G4 Eb4 C4 B3
    for (size_t i = 0; i < kNotes.size(); ++i) {
        const bool last = i + 1 == kNotes.size();
        AddTone(
            out, 0.22 * static_cast<double>(i),
            {.start_hz = NoteHz(kNotes[i]),
             .end_hz = NoteHz(kNotes[i]) * (last ? 0.97 : 1.0),
             .wave = Wave::SoftSaw,
             .vibrato_hz = 5,
             .vibrato_depth = 0.006,
             .envelope = {
                 .attack_s = 0.02, .hold_s = last ? 0.15 : 0.1, .decay_s = last ? 0.3 : 0.14, .curve = 3}});
    }
    LowPassAll(out, 1800);
    AddReverb(out, 0.3, 0.75, 3000);
    out.resize(Frames(1.15));
    FinishOneShot(out, 0.5F);
    return out;
}

}  // namespace engine::recipes
