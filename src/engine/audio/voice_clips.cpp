// Radio voices: short formant-synthesised acknowledgements ("yes sir", "transport") through a radio band.
#include <algorithm>
#include <array>
#include <vector>

#include "engine/audio/recipes.h"

namespace engine::recipes {

using namespace synth;

namespace {

// One sound of speech: its formant targets (Hz), how much voice and hiss it has, and its length.
struct Phone {
    double length_s;
    double f1, f2, f3;
    double voice;    // 0..1 loudness of the voiced source
    double hiss;     // 0..1 loudness of the noise source
    double hiss_hz;  // centre of the noise band
};

// A speaker: a pitch contour from start to end, a formant scale (smaller heads have higher formants) and a
// pace.
struct Speaker {
    double pitch_start_hz;
    double pitch_end_hz;
    double formant_scale;
    double pace;  // multiplies every phone length
};

double SmoothStep01(double x) {
    x = std::clamp(x, 0.0, 1.0);
    return x * x * (3.0 - 2.0 * x);
}

// Each phone holds its targets, then glides into the next over the last part of its length.
Samples Speak(const std::vector<Phone>& phones, const Speaker& speaker, uint32_t seed) {
    double total_s = 0.0;
    for (const auto& p : phones) {
        total_s += p.length_s * speaker.pace;
    }
    Samples out(Frames(total_s), 0.0F);
    Noise noise(seed);
    std::array<Biquad, 3> formants;
    Biquad hiss_band;
    double phase = 0.0;
    size_t index = 0;
    for (size_t p = 0; p < phones.size(); ++p) {
        const Phone& now = phones[p];
        const Phone& next = p + 1 < phones.size() ? phones[p + 1] : now;
        const size_t count = Frames(now.length_s * speaker.pace);
        for (size_t i = 0; i < count && index < out.size(); ++i, ++index) {
            const double x = static_cast<double>(i) / static_cast<double>(count);
            const double shape = SmoothStep01((x - 0.6) / 0.4);
            const double level = SmoothStep01((x - 0.7) / 0.3);
            auto mix = [](double a, double b, double w) { return a + (b - a) * w; };
            if (i % 32 == 0) {
                const double s = speaker.formant_scale;
                formants[0].BandPass(s * mix(now.f1, next.f1, shape), 6.0);
                formants[1].BandPass(s * mix(now.f2, next.f2, shape), 12.0);
                formants[2].BandPass(s * mix(now.f3, next.f3, shape), 16.0);
                hiss_band.BandPass(mix(now.hiss_hz, next.hiss_hz, shape), 2.5);
            }
            const double progress = static_cast<double>(index) / static_cast<double>(out.size());
            const double pitch = mix(speaker.pitch_start_hz, speaker.pitch_end_hz, progress);
            phase += pitch * (1.0 + 0.01 * FastSin(5.5 * SecondsOf(index))) / kSampleRate;
            const float source = WaveAt(Wave::SoftSaw, phase);
            const float voiced = formants[0].Process(source) + 0.6F * formants[1].Process(source) +
                                 0.3F * formants[2].Process(source);
            const double voice = mix(now.voice, next.voice, level);
            const double hiss = mix(now.hiss, next.hiss, level);
            out[index] = static_cast<float>(voice) * voiced +
                         static_cast<float>(hiss) * hiss_band.Process(noise.White());
        }
    }
    return out;
}

// Narrow band, a little drive and a soft squelch at both ends: heard over a ship's radio.
Samples ThroughRadio(const Samples& voice, uint32_t seed) {
    constexpr double kSquelch_s = 0.05;
    Samples out(Frames(kSquelch_s) * 2 + voice.size(), 0.0F);
    Noise noise(seed ^ 0x5A5A5A5AU);
    const size_t offset = Frames(kSquelch_s);
    const float voice_peak = std::max(PeakOf(voice), 1e-6F);
    Biquad low_cut;
    low_cut.HighPass(320, 0.7);
    Biquad high_cut;
    high_cut.LowPass(3400, 0.9);
    Biquad squelch_band;
    squelch_band.BandPass(2000, 1.2);
    const double length_s = SecondsOf(out.size());
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = SecondsOf(i);
        float s = i >= offset && i - offset < voice.size() ? voice[i - offset] / voice_peak : 0.0F;
        s = std::tanh(1.8F * s) / std::tanh(1.8F);
        const double squelch = Bump(t, kSquelch_s, 0.2) + Bump(t - (length_s - kSquelch_s), kSquelch_s, 0.2);
        const double carrier = 0.02 * Bump(t, length_s, 0.5);
        s += static_cast<float>(0.15 * squelch + carrier) * squelch_band.Process(noise.White());
        out[i] = high_cut.Process(low_cut.Process(s));
    }
    FinishOneShot(out, 0.5F);
    return out;
}

const std::vector<Phone>& YesSir() {
    static const std::vector<Phone> phones = {
        {0.06, 300, 2200, 3000, 0.6, 0.0, 3000},  // y
        {0.12, 550, 1800, 2600, 1.0, 0.0, 3000},  // e
        {0.15, 500, 1700, 2600, 0.0, 0.5, 4200},  // s s
        {0.16, 500, 1400, 1750, 1.0, 0.0, 3000},  // ir
        {0.09, 450, 1200, 1500, 0.6, 0.0, 3000},  // r
        {0.04, 450, 1200, 1500, 0.0, 0.0, 3000},  // (breath out)
    };
    return phones;
}

const std::vector<Phone>& Transport() {
    static const std::vector<Phone> phones = {
        {0.02, 400, 1200, 1600, 0.0, 0.0, 3500},   // (closure)
        {0.02, 400, 1200, 1600, 0.0, 0.6, 3500},   // t
        {0.05, 400, 1200, 1600, 0.6, 0.0, 3000},   // r
        {0.13, 750, 1700, 2500, 1.0, 0.0, 3000},   // a
        {0.06, 300, 1500, 2500, 0.4, 0.0, 3000},   // n
        {0.09, 300, 1500, 2500, 0.0, 0.5, 4200},   // s
        {0.04, 300, 1000, 2500, 0.0, 0.0, 1500},   // (closure)
        {0.015, 500, 900, 2500, 0.0, 0.5, 1500},   // p
        {0.14, 600, 900, 2500, 1.0, 0.0, 3000},    // o
        {0.07, 450, 1150, 1500, 0.7, 0.0, 3000},   // r
        {0.04, 450, 1150, 1500, 0.0, 0.0, 4000},   // (closure)
        {0.025, 450, 1150, 1500, 0.0, 0.5, 4000},  // t
    };
    return phones;
}

}  // namespace

Samples VoiceTransport1() {
    return ThroughRadio(
        Speak(Transport(), {.pitch_start_hz = 128, .pitch_end_hz = 108, .formant_scale = 1.0, .pace = 1.0},
              SeedOf("voice_transport1")),
        SeedOf("voice_transport1"));
}

Samples VoiceTransport2() {
    return ThroughRadio(
        Speak(Transport(), {.pitch_start_hz = 175, .pitch_end_hz = 150, .formant_scale = 1.12, .pace = 0.9},
              SeedOf("voice_transport2")),
        SeedOf("voice_transport2"));
}

Samples VoiceYessir1() {
    return ThroughRadio(
        Speak(YesSir(), {.pitch_start_hz = 132, .pitch_end_hz = 104, .formant_scale = 1.0, .pace = 1.0},
              SeedOf("voice_yessir1")),
        SeedOf("voice_yessir1"));
}

Samples VoiceYessir2() {
    // A second officer, higher and quicker, ending on a lift.
    return ThroughRadio(
        Speak(YesSir(), {.pitch_start_hz = 165, .pitch_end_hz = 190, .formant_scale = 1.12, .pace = 0.85},
              SeedOf("voice_yessir2")),
        SeedOf("voice_yessir2"));
}

}  // namespace engine::recipes
