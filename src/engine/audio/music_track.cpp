// The world map's music: a calm space pad under a slow melody, 48 s, looping without a seam.
#include <array>

#include "engine/audio/recipes.h"

namespace engine::recipes {

using namespace synth;

namespace {

constexpr double kLoop_s = 48.0;
constexpr double kChord_s = 6.0;

struct Chord {
    double bass;                  // midi note
    std::array<double, 4> upper;  // midi notes of the pad
};

// D dorian, drifting: Dm9, Bbmaj7, Fmaj9, Cadd9, Am7, Bbmaj7#11, Gm9, A7sus (which leans back into Dm).
constexpr std::array<Chord, 8> kChords = {{
    {38, {57, 60, 64, 65}},
    {34, {57, 62, 65, 69}},
    {41, {57, 60, 64, 67}},
    {36, {55, 60, 62, 64}},
    {33, {55, 60, 64, 67}},
    {34, {57, 62, 64, 65}},
    {31, {58, 62, 65, 69}},
    {33, {57, 62, 64, 67}},
}};

struct MelodyNote {
    double start_s;
    double note;
    double length_s;
};

constexpr std::array<MelodyNote, 24> kMelody = {{
    {0.75, 69, 1.5},  {2.25, 72, 0.75},  {3.0, 74, 2.5},    {6.75, 72, 1.5},   {8.25, 69, 0.75},
    {9.0, 65, 2.5},   {12.75, 67, 1.5},  {14.25, 69, 0.75}, {15.0, 72, 2.5},   {18.75, 74, 1.0},
    {19.75, 72, 1.0}, {20.75, 67, 3.0},  {24.75, 64, 1.5},  {26.25, 67, 0.75}, {27.0, 69, 2.5},
    {30.75, 65, 1.5}, {32.25, 69, 0.75}, {33.0, 76, 2.5},   {36.75, 74, 1.5},  {38.25, 70, 0.75},
    {39.0, 69, 2.5},  {42.75, 67, 1.0},  {43.75, 69, 1.0},  {44.75, 64, 2.5},
}};

void AddPad(Samples& render) {
    for (size_t c = 0; c < kChords.size(); ++c) {
        const double start = kChord_s * static_cast<double>(c);
        // Slow swells that overlap the next chord, so the harmony dissolves rather than switches.
        const Envelope swell{.attack_s = 2.0, .hold_s = 3.0, .decay_s = 3.5, .curve = 2.5};
        for (const double note : kChords[c].upper) {
            for (const double detune : {-0.06, 0.06}) {  // semitones: a gentle chorus
                const double hz = NoteHz(note + detune);
                AddTone(
                    render, start,
                    {.start_hz = hz, .end_hz = hz, .wave = Wave::Triangle, .envelope = swell, .gain = 0.07});
            }
        }
        const double bass = NoteHz(kChords[c].bass + 12);
        AddTone(render, start,
                {.start_hz = bass,
                 .end_hz = bass,
                 .envelope = {.attack_s = 1.0, .hold_s = 4.0, .decay_s = 2.5, .curve = 2.5},
                 .gain = 0.22});
    }
}

void AddMelody(Samples& render) {
    // Each note, then two fainter echoes: a slow delay gives the line its space.
    constexpr std::array<std::array<double, 2>, 3> kTaps = {{{0.0, 1.0}, {1.125, 0.3}, {2.25, 0.1}}};
    for (const auto& n : kMelody) {
        for (const auto& [delay_s, gain] : kTaps) {
            const double hz = NoteHz(n.note);
            const Envelope env{
                .attack_s = 0.09, .hold_s = n.length_s * 0.4, .decay_s = n.length_s + 0.6, .curve = 3};
            AddTone(render, n.start_s + delay_s,
                    {.start_hz = hz,
                     .end_hz = hz,
                     .vibrato_hz = 4.8,
                     .vibrato_depth = 0.003,
                     .envelope = env,
                     .gain = 0.16 * gain});
            AddTone(render, n.start_s + delay_s,
                    {.start_hz = 2 * hz, .end_hz = 2 * hz, .envelope = env, .gain = 0.03 * gain});
        }
    }
}

void AddTwinkles(Samples& render) {
    // Far-off glints high above the pad, placed by a fixed seed.
    Noise noise(SeedOf("music0"));
    constexpr std::array<double, 5> kPentatonic = {86, 89, 91, 93, 96};
    constexpr std::array<Partial, 2> kGlint = {{{1.0, 0.8, 1.2}, {2.0, 0.2, 0.5}}};
    for (int i = 0; i < 14; ++i) {
        const double t = noise.Uniform(0.0, kLoop_s);
        AddBell(render, t, NoteHz(kPentatonic[static_cast<size_t>(noise.Below(5))]), kGlint, 0.025, 0.02);
    }
}

}  // namespace

Samples Music0() {
    Samples render(Frames(kLoop_s), 0.0F);
    AddPad(render);
    AddMelody(render);
    AddTwinkles(render);
    // Everything that rings past the end continues at the start.
    Samples loop(Frames(kLoop_s), 0.0F);
    WrapInto(loop, render);
    // The room rings for under 2 s; 5 s of tail leaves nothing audible behind.
    ProcessPeriodicLinear(loop, 5.0, [](Samples& ringing) {
        Biquad soften;
        soften.LowPass(3200, 0.7);
        for (float& s : ringing) {
            s = soften.Process(s);
        }
        AddReverb(ringing, 0.45, 0.84, 3500);
    });
    FinishLoop(loop, 0.5F);
    return loop;
}

}  // namespace engine::recipes
