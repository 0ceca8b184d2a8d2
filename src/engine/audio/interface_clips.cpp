// Interface clicks, readouts and alerts: buttons, map selections, info windows and the map sonar.
#include <array>

#include "engine/audio/recipes.h"

namespace engine::recipes {

using namespace synth;

namespace {

// Band-passed noise burst mixed into `out` at `start_s`.
void AddNoiseBurst(Samples& out, Noise& noise, double start_s, double length_s, double centre_hz, double q,
                   double gain, double peak_at = 0.1) {
    Biquad filter;
    filter.BandPass(centre_hz, q);
    const size_t first = Frames(start_s);
    const size_t count = Frames(length_s);
    if (first + count > out.size()) {
        out.resize(first + count, 0.0F);
    }
    for (size_t i = 0; i < count; ++i) {
        const double env = Bump(SecondsOf(i), length_s, peak_at);
        out[first + i] += static_cast<float>(gain * env) * filter.Process(noise.White());
    }
}

}  // namespace

Samples Grab1() {
    // A short falling "tick": bright enough to read as a press, soft enough to hear a hundred times.
    Samples out;
    Noise noise(SeedOf("grab1"));
    AddTone(out, 0.0,
            {.start_hz = 1500,
             .end_hz = 720,
             .glide_s = 0.03,
             .envelope = {.attack_s = 0.0015, .decay_s = 0.05, .curve = 6}});
    AddNoiseBurst(out, noise, 0.0, 0.012, 3200, 1.2, 0.5, 0.05);
    FinishOneShot(out, 0.5F);
    return out;
}

Samples Grab2() {
    // A hollow wooden "tock", lower than the button click.
    Samples out;
    AddTone(out, 0.0,
            {.start_hz = 540,
             .end_hz = 380,
             .glide_s = 0.05,
             .wave = Wave::Triangle,
             .envelope = {.attack_s = 0.002, .decay_s = 0.095, .curve = 5}});
    AddTone(out, 0.0,
            {.start_hz = 1080,
             .end_hz = 900,
             .envelope = {.attack_s = 0.001, .decay_s = 0.04, .curve = 6},
             .gain = 0.3});
    LowPassAll(out, 3500);
    FinishOneShot(out, 0.5F);
    return out;
}

Samples Gravel2() {
    // Grains of crunch, thinning out: soil and stone being placed.
    Samples out(Frames(0.3), 0.0F);
    Noise noise(SeedOf("gravel2"));
    double t = 0.0;
    while (t < 0.22) {
        const double length = noise.Uniform(0.006, 0.016);
        const double gain = 0.9 - 3.0 * t;
        AddNoiseBurst(out, noise, t, length, noise.Uniform(1100, 3400), 2.0, gain, 0.2);
        t += noise.Uniform(0.004, 0.006 + 0.05 * t);
    }
    LowPassAll(out, 6000);
    FinishOneShot(out, 0.5F);
    return out;
}

Samples Readout1() {
    // Three quick rising blips: a display refreshing.
    Samples out;
    constexpr std::array<double, 3> kNotes = {88, 91, 95};  // E6, G6, B6
    for (size_t i = 0; i < kNotes.size(); ++i) {
        AddTone(out, 0.045 * static_cast<double>(i),
                {.start_hz = NoteHz(kNotes[i]),
                 .end_hz = NoteHz(kNotes[i]),
                 .wave = Wave::SoftSquare,
                 .envelope = {.attack_s = 0.003, .hold_s = 0.01, .decay_s = 0.03, .curve = 4},
                 .gain = 0.6});
    }
    LowPassAll(out, 4000);
    FinishOneShot(out, 0.35F);
    return out;
}

Samples Scramble4() {
    // Data chatter ending on a clear note: a message coming in.
    Samples out;
    Noise noise(SeedOf("scramble4"));
    double t = 0.0;
    for (int i = 0; i < 6; ++i) {
        const double hz = noise.Uniform(1100, 2300);
        AddTone(out, t,
                {.start_hz = hz,
                 .end_hz = hz,
                 .wave = Wave::SoftSquare,
                 .envelope = {.attack_s = 0.002, .hold_s = 0.008, .decay_s = 0.015, .curve = 3},
                 .gain = noise.Uniform(0.3, 0.6)});
        t += 0.028;
    }
    AddTone(out, t + 0.01,
            {.start_hz = NoteHz(86),
             .end_hz = NoteHz(86),
             .envelope = {.attack_s = 0.004, .hold_s = 0.02, .decay_s = 0.08, .curve = 4},
             .gain = 0.7});
    LowPassAll(out, 5000);
    FinishOneShot(out, 0.45F);
    return out;
}

Samples Scramble6() {
    // A two-tone alert, repeated twice: something has arrived.
    Samples out;
    for (int i = 0; i < 4; ++i) {
        const double hz = i % 2 == 0 ? 880.0 : 660.0;
        AddTone(out, 0.13 * i,
                {.start_hz = hz,
                 .end_hz = hz,
                 .wave = Wave::SoftSquare,
                 .vibrato_hz = 18,
                 .vibrato_depth = 0.01,
                 .envelope = {.attack_s = 0.01, .hold_s = 0.07, .decay_s = 0.05, .curve = 3}});
    }
    LowPassAll(out, 3000);
    FinishOneShot(out, 0.4F);  // steady tones sound louder than clicks at the same peak
    return out;
}

Samples Scramble8() {
    // A low, beating, gated buzz: a hostile contact.
    Samples out(Frames(0.3), 0.0F);
    double phase_a = 0.0;
    double phase_b = 0.0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = SecondsOf(i);
        phase_a += 170.0 / kSampleRate;
        phase_b += 177.0 / kSampleRate;
        const double gate = 0.6 + 0.4 * FastSin(28.0 * t);
        out[i] = static_cast<float>(Bump(t, 0.3, 0.15) * gate) *
                 (WaveAt(Wave::SoftSaw, phase_a) + WaveAt(Wave::SoftSaw, phase_b)) * 0.5F;
    }
    AddTone(out, 0.18,
            {.start_hz = 700,
             .end_hz = 300,
             .wave = Wave::Triangle,
             .envelope = {.attack_s = 0.004, .decay_s = 0.1},
             .gain = 0.4});
    LowPassAll(out, 2400);
    FinishOneShot(out, 0.5F);
    return out;
}

Samples Sonar1() {
    // A pure ping and its fainter echo, in a large room.
    Samples out(Frames(1.0), 0.0F);
    const Tone ping{
        .start_hz = 1046.5, .end_hz = 1040, .envelope = {.attack_s = 0.006, .decay_s = 0.42, .curve = 4}};
    AddTone(out, 0.0, ping);
    Tone echo = ping;
    echo.gain = 0.3;
    AddTone(out, 0.32, echo);
    AddReverb(out, 0.25, 0.7, 3000);
    out.resize(Frames(1.0));
    FinishOneShot(out, 0.45F);
    return out;
}

}  // namespace engine::recipes
