// The planet view's music: a warm F major loop with a plucked eighth-note pulse, a soft bass and a singing
// melody, 16 bars at 90 beats a minute (42.7 s), looping without a seam.
#include <array>
#include <vector>

#include "engine/audio/recipes.h"

namespace engine::recipes {

using namespace synth;

namespace {

constexpr double kBeat_s = 2.0 / 3.0;  // 90 beats a minute
constexpr double kBar_s = 4 * kBeat_s;
constexpr int kBars = 16;
constexpr double kLoop_s = kBars * kBar_s;
constexpr int kBarsPerChord = 2;
// The loop opens three quarters of a beat before the first downbeat, so it starts on a pickup and its
// seam falls between two eighths rather than on a beat.
constexpr double kLead_s = 0.75 * kBeat_s;

struct Chord {
    double bass;                  // midi note
    std::array<double, 4> upper;  // midi notes of the pad, low to high; the pulse picks from them too
};

// Fmaj9, Am7, Bbmaj7, Csus2, Dm9, Bbmaj9, Gm9, C9sus4 (which leans back into F).
constexpr std::array<Chord, 8> kChords = {{
    {41, {57, 60, 64, 67}},
    {45, {55, 60, 64, 69}},
    {46, {57, 62, 65, 69}},
    {36, {55, 60, 62, 67}},
    {38, {57, 60, 64, 65}},
    {46, {57, 60, 62, 65}},
    {43, {58, 62, 65, 69}},
    {36, {58, 62, 65, 67}},
}};
static_assert(kChords.size() * kBarsPerChord == kBars);

const Chord& ChordOfBar(int bar) {
    return kChords[static_cast<size_t>(bar / kBarsPerChord) % kChords.size()];
}

struct MelodyNote {
    double start_beat;  // beats from the first downbeat
    double note;        // midi note
    double length_beats;
};

// Four phrases of four bars, one on each pair of chords: a question, its answer, the question raised, and
// a way home.
constexpr std::array<MelodyNote, 55> kMelody = {{
    {0.0, 69, 1.0},  {1.0, 72, 1.0},  {2.0, 69, 0.5},  {2.5, 72, 0.5},  {3.0, 74, 1.0},  {4.0, 76, 2.5},
    {6.5, 74, 0.5},  {7.0, 72, 1.0},  {9.0, 76, 1.0},  {10.0, 72, 0.5}, {10.5, 76, 0.5}, {11.0, 79, 1.0},
    {12.0, 76, 3.0}, {15.0, 72, 0.5}, {15.5, 74, 0.5}, {16.0, 77, 1.5}, {17.5, 74, 0.5}, {18.0, 72, 1.0},
    {19.0, 74, 1.0}, {20.0, 69, 3.0}, {23.0, 67, 0.5}, {23.5, 69, 0.5}, {24.0, 72, 1.5}, {25.5, 74, 0.5},
    {26.0, 67, 2.0}, {29.0, 72, 0.5}, {29.5, 69, 0.5}, {30.0, 67, 2.0}, {33.0, 72, 1.0}, {34.0, 69, 0.5},
    {34.5, 72, 0.5}, {35.0, 74, 1.0}, {36.0, 77, 2.5}, {38.5, 76, 0.5}, {39.0, 74, 1.0}, {40.0, 72, 1.0},
    {41.0, 74, 1.0}, {42.0, 77, 1.0}, {43.0, 79, 1.0}, {44.0, 77, 3.0}, {47.0, 74, 1.0}, {48.0, 74, 1.5},
    {49.5, 72, 0.5}, {50.0, 70, 1.0}, {51.0, 69, 1.0}, {52.0, 65, 2.0}, {54.0, 67, 0.5}, {54.5, 69, 0.5},
    {55.0, 70, 1.0}, {56.0, 72, 3.0}, {60.0, 74, 1.0}, {61.0, 72, 0.5}, {61.5, 70, 0.5}, {62.0, 69, 1.0},
    {63.0, 67, 1.0},
}};
// A miscount would leave silent notes at the end.
static_assert(kMelody.back().note > 0);

void AddPad(Samples& render) {
    const double chord_s = kBarsPerChord * kBar_s;
    for (size_t c = 0; c < kChords.size(); ++c) {
        // Each chord swells in across its bar line while the last one fades, so the pad never dips; the
        // first chord's swell begins before the loop does and is placed at the end, which wraps round.
        constexpr double kSwell_s = 1.2;
        double start = kLead_s + chord_s * static_cast<double>(c) - kSwell_s / 2;
        if (start < 0.0) {
            start += kLoop_s;
        }
        const Envelope swell{
            .attack_s = kSwell_s, .hold_s = chord_s - kSwell_s, .decay_s = 1.6, .curve = 2.5};
        for (size_t v = 0; v < kChords[c].upper.size(); ++v) {
            // One voice a note, each wavering at its own slow rate: the notes beat gently against each other
            // like a chorus at half the cost of doubling them.
            const double hz = NoteHz(kChords[c].upper[v]);
            AddTone(render, start,
                    {.start_hz = hz,
                     .end_hz = hz,
                     .wave = Wave::Triangle,
                     .vibrato_hz = 0.23 + 0.07 * static_cast<double>(v),
                     .vibrato_depth = 0.0025,
                     .envelope = swell,
                     .gain = 0.05});
        }
    }
}

void AddBass(Samples& render) {
    // The root on the one and a softer push on the "and" of three: a heartbeat rather than a beat.
    struct Hit {
        double beat;
        double gain;
        double length_s;
        double octave_gain;  // of the note an octave up, which gives the bass a body small speakers can show
    };
    constexpr std::array<Hit, 2> kHits = {{{0.0, 0.30, 1.6, 0.08}, {2.5, 0.18, 0.8, 0.0}}};
    for (int bar = 0; bar < kBars; ++bar) {
        const double hz = NoteHz(ChordOfBar(bar).bass);
        for (const auto& hit : kHits) {
            const Envelope env{.attack_s = 0.025, .hold_s = 0.15, .decay_s = hit.length_s, .curve = 3.5};
            const double start = kLead_s + bar * kBar_s + hit.beat * kBeat_s;
            // A triangle: nearly a sine, with a faint third harmonic that the ear hears as the note.
            AddTone(
                render, start,
                {.start_hz = hz, .end_hz = hz, .wave = Wave::Triangle, .envelope = env, .gain = hit.gain});
            if (hit.octave_gain > 0.0) {
                AddTone(render, start,
                        {.start_hz = 2 * hz,
                         .end_hz = 2 * hz,
                         .wave = Wave::Triangle,
                         .envelope = env,
                         .gain = hit.octave_gain});
            }
        }
    }
}

void AddPulse(Samples& render) {
    // Eighth notes through the chord, like a kalimba: on-beats a little stronger, the off-beats lighter, and
    // a slowly swaying gain so the pattern breathes instead of ticking.
    constexpr std::array<size_t, 8> kPattern = {0, 2, 1, 3, 2, 1, 3, 2};
    Noise noise(SeedOf("music1"));
    const double eighth_s = kBeat_s / 2;
    for (int bar = 0; bar < kBars; ++bar) {
        const auto& chord = ChordOfBar(bar);
        for (size_t step = 0; step < kPattern.size(); ++step) {
            const double start = kLead_s + bar * kBar_s + static_cast<double>(step) * eighth_s;
            const double accent = step % 2 == 0 ? 1.0 : 0.7;
            const double sway = 0.85 + 0.15 * FastSin(start / kLoop_s * 4.0);  // four swells over the loop
            const double gain = 0.075 * accent * sway * noise.Uniform(0.9, 1.05);
            // The top note of every other bar goes up an octave: the pattern changes shape across the chord.
            double note = chord.upper[kPattern[step]];
            if (bar % 2 == 1 && kPattern[step] == 3) {
                note += 12;
            }
            const double hz = NoteHz(note);
            AddTone(render, start,
                    {.start_hz = hz,
                     .end_hz = hz,
                     .wave = Wave::Triangle,
                     .envelope = {.attack_s = 0.004, .hold_s = 0.0, .decay_s = 0.6, .curve = 5.0},
                     .gain = gain});
            // A brief bright overtone makes the pluck; it dies long before the fundamental.
            AddTone(render, start,
                    {.start_hz = 3 * hz,
                     .end_hz = 3 * hz,
                     .envelope = {.attack_s = 0.002, .hold_s = 0.0, .decay_s = 0.12, .curve = 5.0},
                     .gain = 0.35 * gain});
        }
    }
}

void AddShaker(Samples& render) {
    // A soft brushed shaker on the off-beat eighths, well under everything else.
    Noise noise(SeedOf("music1 shaker"));
    const double eighth_s = kBeat_s / 2;
    // Every stroke has the same shape, so it is worked out once.
    const Envelope env{.attack_s = 0.012, .hold_s = 0.0, .decay_s = 0.075, .curve = 4.0};
    std::vector<float> shape(Frames(env.Length()));
    for (size_t i = 0; i < shape.size(); ++i) {
        shape[i] = static_cast<float>(env.At(SecondsOf(i)));
    }
    for (int n = 1; n < kBars * 8; n += 2) {
        const auto gain = static_cast<float>((n % 4 == 3 ? 0.035 : 0.022) * noise.Uniform(0.85, 1.1));
        const size_t first = Frames(kLead_s + static_cast<double>(n) * eighth_s);
        if (first + shape.size() > render.size()) {
            render.resize(first + shape.size(), 0.0F);
        }
        Biquad band;
        band.BandPass(3500, 0.9);
        for (size_t i = 0; i < shape.size(); ++i) {
            render[first + i] += gain * shape[i] * band.Process(noise.White());
        }
    }
}

void AddMelody(Samples& render) {
    Samples line(render.size(), 0.0F);
    for (const auto& n : kMelody) {
        const double hz = NoteHz(n.note);
        const double length_s = n.length_beats * kBeat_s;
        const Envelope env{
            .attack_s = 0.04, .hold_s = length_s * 0.5, .decay_s = length_s * 0.8 + 0.35, .curve = 3.0};
        const double start = kLead_s + n.start_beat * kBeat_s;
        AddTone(line, start,
                {.start_hz = hz,
                 .end_hz = hz,
                 .wave = Wave::Triangle,
                 .vibrato_hz = 5.2,
                 .vibrato_depth = 0.0035,
                 .envelope = env,
                 .gain = 0.18});
    }
    // The line, then two fainter repeats a dotted eighth apart, which skip along with the pulse. Delaying
    // the finished line costs a fraction of rendering every repeat as notes of its own.
    constexpr std::array<std::array<double, 2>, 3> kTaps = {{{0.0, 1.0}, {0.5, 0.28}, {1.0, 0.1}}};
    for (const auto& [delay_s, gain] : kTaps) {
        const size_t delay = Frames(delay_s);
        if (delay + line.size() > render.size()) {
            render.resize(delay + line.size(), 0.0F);
        }
        for (size_t i = 0; i < line.size(); ++i) {
            render[delay + i] += static_cast<float>(gain) * line[i];
        }
    }
}

}  // namespace

Samples Music1() {
    Samples render(Frames(kLoop_s), 0.0F);
    AddPad(render);
    AddBass(render);
    AddPulse(render);
    AddShaker(render);
    AddMelody(render);
    // Whatever rings past the last bar continues over the first.
    Samples loop(Frames(kLoop_s), 0.0F);
    WrapInto(loop, render);
    // The voices are soft already, so only the room colours them; it rings for under 2 s, and 2.5 s of
    // tail leaves nothing audible behind.
    ProcessPeriodicLinear(loop, 2.5, [](Samples& ringing) { AddReverb(ringing, 0.35, 0.8, 4000); });
    // The plucks make this track peakier than the world map's: at this peak the two sound equally loud.
    FinishLoop(loop, 0.68F);
    return loop;
}

}  // namespace engine::recipes
