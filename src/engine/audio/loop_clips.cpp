// Loops: the planet ambiences and the busy sounds of the units panel. Every oscillator and modulation here
// completes a whole number of cycles per loop and all noise is periodic, so the end runs into the start.
#include <array>

#include "engine/audio/recipes.h"

namespace engine::recipes {

using namespace synth;

namespace {

// The nearest frequency that repeats exactly within a loop of `loop_s`.
double Periodic(double hz, double loop_s) {
    return std::round(hz * loop_s) / loop_s;
}

// White noise that repeats after `frames`.
Samples PeriodicNoise(size_t frames, uint32_t seed) {
    Samples out(frames);
    Noise noise(seed);
    for (float& s : out) {
        s = noise.White();
    }
    return out;
}

// Noise through a band-pass whose centre wanders between lo_hz and hi_hz at `sweep_hz` (periodic).
Samples WanderingNoise(double loop_s, uint32_t seed, double lo_hz, double hi_hz, double q, double sweep_hz) {
    Samples noise = PeriodicNoise(Frames(loop_s), seed);
    const double rate = Periodic(sweep_hz, loop_s);
    const size_t frames = noise.size();
    ProcessPeriodic(noise, [&](Samples& twice) {
        Biquad filter;
        for (size_t i = 0; i < twice.size(); ++i) {
            if (i % 32 == 0) {
                const double t = SecondsOf(i % frames);
                const double x = 0.5 + 0.5 * FastSin(rate * t);
                filter.BandPass(lo_hz * std::pow(hi_hz / lo_hz, x), q);
            }
            twice[i] = filter.Process(twice[i]);
        }
    });
    return noise;
}

// Mixes sine partials (hz, gain) that each repeat within the loop, with a slow periodic swell.
void AddDrone(Samples& loop, double loop_s, std::span<const std::array<double, 2>> partials, double swell_hz,
              double swell_depth) {
    const double swell_rate = Periodic(swell_hz, loop_s);
    for (const auto& [hz, gain] : partials) {
        const double step = Periodic(hz, loop_s) / kSampleRate;
        for (size_t i = 0; i < loop.size(); ++i) {
            const double swell = 1.0 - swell_depth * (0.5 + 0.5 * FastSin(swell_rate * SecondsOf(i)));
            loop[i] += static_cast<float>(gain * swell) * FastSin(step * static_cast<double>(i));
        }
    }
}

void MixInto(Samples& loop, const Samples& layer, float gain) {
    for (size_t i = 0; i < loop.size(); ++i) {
        loop[i] += gain * layer[i];
    }
}

}  // namespace

Samples AmbienceEnergy() {
    // A warm, slowly beating power hum under a soft wind of charged particles.
    constexpr double kLoop = 8.0;
    Samples loop(Frames(kLoop), 0.0F);
    constexpr std::array<std::array<double, 2>, 5> kHum = {
        {{55.0, 0.5}, {110.125, 0.35}, {165.0, 0.15}, {220.25, 0.1}, {880.125, 0.015}}};
    AddDrone(loop, kLoop, kHum, 0.25, 0.3);
    MixInto(loop, WanderingNoise(kLoop, SeedOf("ambience_energy"), 350, 1100, 1.2, 0.125), 0.5F);
    FinishLoop(loop, 0.35F);
    return loop;
}

Samples AmbienceKnights() {
    // A dark, hollow drone on a low fifth with a slow breath of filtered noise.
    constexpr double kLoop = 8.0;
    Samples loop(Frames(kLoop), 0.0F);
    constexpr std::array<std::array<double, 2>, 4> kDrone = {
        {{41.25, 0.5}, {61.875, 0.3}, {82.5, 0.2}, {123.75, 0.08}}};
    AddDrone(loop, kLoop, kDrone, 0.125, 0.5);
    MixInto(loop, WanderingNoise(kLoop, SeedOf("ambience_knights"), 120, 500, 2.0, 0.25), 0.6F);
    FinishLoop(loop, 0.35F);
    return loop;
}

Samples AmbienceHangar() {
    // Room tone of a big hall: low air, a mains hum and two distant metal clanks echoing.
    constexpr double kLoop = 8.0;
    Samples loop(Frames(kLoop), 0.0F);
    constexpr std::array<std::array<double, 2>, 3> kMains = {{{60.0, 0.12}, {120.0, 0.08}, {180.0, 0.03}}};
    AddDrone(loop, kLoop, kMains, 0.125, 0.2);
    MixInto(loop, WanderingNoise(kLoop, SeedOf("ambience_hangar"), 90, 260, 0.8, 0.125), 0.9F);
    Samples clanks(loop.size(), 0.0F);
    constexpr std::array<Partial, 4> kMetal = {
        {{1.0, 0.5, 0.6}, {2.32, 0.3, 0.4}, {4.25, 0.2, 0.25}, {6.1, 0.1, 0.15}}};
    AddBell(clanks, 1.3, 310.0, kMetal, 0.25, 0.003);
    AddBell(clanks, 5.1, 260.0, kMetal, 0.18, 0.003);
    Samples wrapped(loop.size(), 0.0F);
    WrapInto(wrapped, clanks);
    ProcessPeriodic(wrapped, [](Samples& twice) { AddReverb(twice, 1.2, 0.86, 2500); });
    MixInto(loop, wrapped, 0.6F);
    FinishLoop(loop, 0.35F);
    return loop;
}

Samples Process1() {
    // A steady mechanical rhythm, thunk and tick, over a servo whine: troops in training.
    constexpr double kLoop = 2.0;
    Samples events;
    for (int beat = 0; beat < 8; ++beat) {
        const bool strong = beat % 2 == 0;
        AddTone(events, 0.25 * beat,
                {.start_hz = strong ? 180.0 : 900.0,
                 .end_hz = strong ? 90.0 : 700.0,
                 .wave = strong ? Wave::Sine : Wave::Triangle,
                 .envelope = {.attack_s = 0.002, .decay_s = strong ? 0.12 : 0.04, .curve = 5},
                 .gain = strong ? 0.7 : 0.25});
    }
    Samples loop(Frames(kLoop), 0.0F);
    WrapInto(loop, events);
    const double whine = Periodic(440.0, kLoop) / kSampleRate;
    const double wobble = Periodic(1.0, kLoop);
    for (size_t i = 0; i < loop.size(); ++i) {
        const double depth = 0.06 + 0.04 * FastSin(wobble * SecondsOf(i));
        loop[i] += static_cast<float>(depth) * FastSin(whine * static_cast<double>(i));
    }
    FinishLoop(loop, 0.4F);
    return loop;
}

Samples Process2() {
    // An energy charge pulsing twice a second.
    constexpr double kLoop = 2.0;
    Samples loop(Frames(kLoop), 0.0F);
    const double pulse = Periodic(2.0, kLoop);
    for (const double hz : {220.0, 330.0, 440.5}) {
        const double step = Periodic(hz, kLoop) / kSampleRate;
        for (size_t i = 0; i < loop.size(); ++i) {
            const double beat = 0.5 + 0.5 * FastSin(pulse * SecondsOf(i));
            loop[i] +=
                static_cast<float>(0.3 * beat * beat) * WaveAt(Wave::SoftSaw, step * static_cast<double>(i));
        }
    }
    ProcessPeriodic(loop, [](Samples& twice) {
        Biquad filter;
        filter.LowPass(1500, 0.8);
        for (float& s : twice) {
            s = filter.Process(s);
        }
    });
    FinishLoop(loop, 0.35F);
    return loop;
}

Samples Processor1() {
    // A computer at work: a steady patter of soft blips on a scale, over a quiet fan.
    constexpr double kLoop = 2.0;
    Noise noise(SeedOf("processor1"));
    constexpr std::array<double, 6> kScale = {79, 81, 84, 86, 88, 91};
    Samples events;
    for (int step = 0; step < 16; ++step) {
        if (step % 5 == 3) {
            continue;  // a rest now and then keeps it from sounding like a metronome
        }
        const double hz = NoteHz(kScale[static_cast<size_t>(noise.Below(static_cast<int>(kScale.size())))]);
        AddTone(events, 0.125 * step,
                {.start_hz = hz,
                 .end_hz = hz,
                 .wave = Wave::SoftSquare,
                 .envelope = {.attack_s = 0.003, .hold_s = 0.02, .decay_s = 0.05, .curve = 4},
                 .gain = noise.Uniform(0.25, 0.45)});
    }
    Samples loop(Frames(kLoop), 0.0F);
    WrapInto(loop, events);
    ProcessPeriodic(loop, [](Samples& twice) {
        Biquad filter;
        filter.LowPass(4500, 0.7);
        for (float& s : twice) {
            s = filter.Process(s);
        }
    });
    MixInto(loop, WanderingNoise(kLoop, SeedOf("processor1_fan"), 600, 900, 0.7, 0.5), 0.05F);
    FinishLoop(loop, 0.35F);
    return loop;
}

}  // namespace engine::recipes
