// Movement and impacts: whooshes, the warp, the rocket launch and buildings touching down.
#include "engine/audio/recipes.h"

namespace engine::recipes {

using namespace synth;

namespace {

// Noise through a band-pass whose centre sweeps exponentially from `from_hz` to `to_hz`, shaped by a bump.
void AddSweptNoise(Samples& out, Noise& noise, double length_s, double from_hz, double to_hz, double q,
                   double peak_at, double gain) {
    if (out.size() < Frames(length_s)) {
        out.resize(Frames(length_s), 0.0F);
    }
    Biquad filter;
    for (size_t i = 0; i < Frames(length_s); ++i) {
        const double t = SecondsOf(i);
        if (i % 32 == 0) {
            filter.BandPass(from_hz * std::pow(to_hz / from_hz, t / length_s), q);
        }
        out[i] += static_cast<float>(gain * Bump(t, length_s, peak_at)) * filter.Process(noise.White());
    }
}

}  // namespace

Samples ArrowWhoosh() {
    // A short airy pass from low to high: the view swings to another planet.
    Samples out;
    Noise noise(SeedOf("arrow_whoosh"));
    AddSweptNoise(out, noise, 0.35, 500, 2800, 1.6, 0.6, 1.0);
    FinishOneShot(out, 0.45F);
    return out;
}

Samples Whoosh1() {
    // A long rushing sweep with a rising tone inside: a jump to warp speed.
    Samples out;
    Noise noise(SeedOf("whoosh1"));
    AddSweptNoise(out, noise, 0.65, 250, 4500, 2.0, 0.7, 1.0);
    Samples tone;
    AddTone(tone, 0.0,
            {.start_hz = 150, .end_hz = 1200, .envelope = {.attack_s = 0.3, .decay_s = 0.35, .curve = 3}});
    for (size_t i = 0; i < tone.size() && i < out.size(); ++i) {
        out[i] += 0.12F * tone[i];
    }
    AddReverb(out, 0.2, 0.6, 5000);
    FinishOneShot(out, 0.55F);
    return out;
}

Samples Rocket2() {
    // A deep rumble that brightens and fades with crackle on top: a rocket lifting off and climbing away.
    constexpr double kLength = 1.3;
    Samples out(Frames(kLength), 0.0F);
    Noise noise(SeedOf("rocket2"));
    const Envelope shape{.attack_s = 0.15, .hold_s = 0.45, .decay_s = 0.7, .curve = 2.5};
    Biquad body;
    Biquad crackle_filter;
    crackle_filter.BandPass(2200, 1.0);
    double brown = 0.0;
    double crackle = 0.0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = SecondsOf(i);
        if (i % 32 == 0) {
            body.LowPass(250.0 + 700.0 * t / kLength, 0.9);
        }
        brown = 0.985 * brown + 0.15 * noise.White();  // red noise: weight in the lows
        crackle *= 0.93;
        if (noise.Below(400) == 0) {
            crackle = noise.Uniform(-1.0, 1.0);
        }
        const double rumble = 0.2 * FastSin(55.0 * t);
        out[i] = static_cast<float>(shape.At(t)) *
                 (body.Process(static_cast<float>(brown)) + static_cast<float>(rumble * Bump(t, 0.8, 0.2)) +
                  0.5F * crackle_filter.Process(static_cast<float>(crackle)));
    }
    FinishOneShot(out, 0.55F);
    return out;
}

Samples Drop1() {
    // A heavy, low thud with a little settling debris: a building lands.
    Samples out;
    Noise noise(SeedOf("drop1"));
    AddTone(out, 0.0,
            {.start_hz = 130,
             .end_hz = 45,
             .glide_s = 0.12,
             .envelope = {.attack_s = 0.002, .decay_s = 0.28, .curve = 5}});
    Biquad thump;
    thump.LowPass(600, 0.8);
    for (size_t i = 0; i < Frames(0.03); ++i) {
        out[i] += 0.6F * static_cast<float>(Bump(SecondsOf(i), 0.03, 0.1)) * thump.Process(noise.White());
    }
    Biquad grit;
    grit.BandPass(1600, 2.0);
    for (int grain = 0; grain < 5; ++grain) {
        const size_t first = Frames(0.04 + 0.035 * grain + noise.Uniform(0.0, 0.01));
        for (size_t i = 0; i < Frames(0.008) && first + i < out.size(); ++i) {
            out[first + i] +=
                static_cast<float>(0.15 * (1.0 - 0.15 * grain) * Bump(SecondsOf(i), 0.008, 0.2)) *
                grit.Process(noise.White());
        }
    }
    FinishOneShot(out, 0.6F);
    return out;
}

Samples AxeChop() {
    // A dry woody strike with a short crack: a building set down on a colony's ground.
    Samples out;
    Noise noise(SeedOf("axe_chop"));
    AddTone(out, 0.0,
            {.start_hz = 240,
             .end_hz = 190,
             .wave = Wave::Triangle,
             .envelope = {.attack_s = 0.001, .decay_s = 0.14, .curve = 6}});
    Biquad wood;
    wood.BandPass(1150, 6.0);
    Biquad crack;
    crack.HighPass(2500, 0.7);
    for (size_t i = 0; i < Frames(0.06); ++i) {
        const double t = SecondsOf(i);
        const float n = noise.White();
        out[i] += static_cast<float>(1.8 * Bump(t, 0.06, 0.05)) * wood.Process(n) +
                  static_cast<float>(0.35 * Bump(t, 0.015, 0.1)) * crack.Process(n);
    }
    out.resize(Frames(0.2), 0.0F);
    FinishOneShot(out, 0.55F);
    return out;
}

}  // namespace engine::recipes
