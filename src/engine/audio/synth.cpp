// Oscillators, envelopes, filters, reverb and loop folding for the synthesised sounds.
#include "engine/audio/synth.h"

#include <algorithm>
#include <array>

namespace engine::synth {

namespace {

// Raised cosine from 0 to 1 as x goes from 0 to 1.
double SmoothStep(double x) {
    // The clamp holds the curve flat outside 0..1. Within it, x = 0.25 gives 0.5 - 0.5 · 0.707 =
    // 0.146.
    x = std::clamp(x, 0.0, 1.0);
    return 0.5 - 0.5 * std::cos(std::numbers::pi * x);
}

}  // namespace

// Filled at start-up rather than on first use, so the hot lookup carries no initialisation guard.
const std::array<float, kSineTableSize + 1> kSineTable = [] {
    // The extra last entry closes the period at sin(2π), so every slot of the cycle also has a
    // right-hand neighbour.
    std::array<float, kSineTableSize + 1> t{};
    for (size_t i = 0; i <= kSineTableSize; ++i) {
        t[i] = static_cast<float>(std::sin(kTwoPi * static_cast<double>(i) / kSineTableSize));
    }
    return t;
}();

// Mixes in one byte at a time, so the order of letters matters and a name yields the same seed on
// every run. Unsigned overflow wraps by definition.
uint32_t SeedOf(std::string_view name) {
    uint32_t hash = 2166136261U;
    for (const char c : name) {
        // Without the cast, bytes above 127 would be sign-extended where char is signed, and the
        // seed would differ between platforms.
        hash ^= static_cast<uint8_t>(c);
        hash *= 16777619U;
    }
    return hash;
}

double Envelope::At(double t_s) const {
    if (t_s < 0.0 || t_s >= Length()) {
        return 0.0;
    }
    // A zero attack never reaches the division, because t_s is already known to be at least 0.
    if (t_s < attack_s) {
        return SmoothStep(t_s / attack_s);
    }
    if (t_s < attack_s + hold_s) {
        return 1.0;
    }
    const double x = (t_s - attack_s - hold_s) / decay_s;  // 0..1
    // exp(-curve·x) bent so it lands on zero at x = 1.
    const double floor = std::exp(-curve);
    // With curve 5, halfway through the decay gives (0.0821 - 0.0067) / 0.9933 = 0.076. The curve
    // must not be zero, or the divisor would be.
    return (std::exp(-curve * x) - floor) / (1.0 - floor);
}

// `peak_at` is a fraction of the length: for 2 s and 0.25 the top is at 0.5 s, and 0.25 s gives
// 0.5. Values of 0 and 1 work too, as the branch that would divide by zero is then not taken.
double Bump(double t_s, double length_s, double peak_at) {
    if (t_s <= 0.0 || t_s >= length_s) {
        return 0.0;
    }
    const double x = t_s / length_s;
    return x < peak_at ? SmoothStep(x / peak_at) : SmoothStep((1.0 - x) / (1.0 - peak_at));
}

namespace {

// The inner loop of AddTone for one waveform, so the wave is chosen once and not per sample.
template <Wave kWave>
void RenderTone(float* out, size_t count, const Tone& tone) {
    // Without a glide time of its own, the pitch slides over the whole envelope.
    const double glide_s = tone.glide_s > 0.0 ? tone.glide_s : tone.envelope.Length();
    const double ratio = tone.end_hz / tone.start_hz;
    auto hz_at = [&](double t) {
        // The glide is even in musical intervals, not in hertz: 440 to 880 Hz passes 622 Hz
        // halfway. After the glide time the end pitch holds.
        double hz =
            ratio == 1.0 ? tone.start_hz : tone.start_hz * std::pow(ratio, std::min(t / glide_s, 1.0));
        if (tone.vibrato_depth > 0.0) {
            hz *= 1.0 + tone.vibrato_depth * FastSin(tone.vibrato_hz * t);
        }
        return hz;
    };
    // Pitch and loudness change slowly: compute them every kControl samples and step linearly between.
    constexpr size_t kControl = 32;
    // Phase is summed in cycles step by step rather than computed as frequency times time, so a
    // changing pitch bends the wave without a jump.
    double phase = 0.0;
    double hz0 = hz_at(0.0);
    double env0 = tone.gain * tone.envelope.At(0.0);
    for (size_t block = 0; block < count; block += kControl) {
        const double t1 = SecondsOf(block + kControl);
        const double hz1 = hz_at(t1);
        const double env1 = tone.gain * tone.envelope.At(t1);
        // The last block may be short, but its slopes still aim at the full block's end, so they
        // stay as accurate as the others.
        const size_t end = std::min(count, block + kControl);
        const double hz_step = (hz1 - hz0) / kControl / kSampleRate;
        const double env_step = (env1 - env0) / kControl;
        double step = hz0 / kSampleRate;
        double env = env0;
        for (size_t i = block; i < end; ++i) {
            phase += step;
            step += hz_step;
            // Adds to what is there, so tones can be layered in one buffer.
            out[i] += static_cast<float>(env) * WaveOf<kWave>(phase);
            env += env_step;
        }
        hz0 = hz1;
        env0 = env1;
    }
}

}  // namespace

void AddTone(Samples& out, double start_s, const Tone& tone) {
    const size_t first = Frames(start_s);
    const size_t count = Frames(tone.envelope.Length());
    // The buffer only grows, and earlier sounds stay in it. The destination pointer is taken
    // afterwards because resizing may move the storage.
    if (first + count > out.size()) {
        out.resize(first + count, 0.0F);
    }
    float* dest = out.data() + first;
    switch (tone.wave) {
        case Wave::Sine:
            return RenderTone<Wave::Sine>(dest, count, tone);
        case Wave::Triangle:
            return RenderTone<Wave::Triangle>(dest, count, tone);
        case Wave::SoftSquare:
            return RenderTone<Wave::SoftSquare>(dest, count, tone);
        case Wave::SoftSaw:
            return RenderTone<Wave::SoftSaw>(dest, count, tone);
    }
}

// All partials start together and ring for their own decay times. The buffer fits the longest, and
// the envelope returns zero for a shorter one once it has ended.
void AddBell(Samples& out, double start_s, double base_hz, std::span<const Partial> partials, double gain,
             double attack_s) {
    double longest_s = 0.0;
    for (const auto& p : partials) {
        longest_s = std::max(longest_s, p.decay_s);
    }
    const size_t first = Frames(start_s);
    const size_t count = Frames(attack_s + longest_s);
    if (first + count > out.size()) {
        out.resize(first + count, 0.0F);
    }
    for (const auto& p : partials) {
        const Envelope env{.attack_s = attack_s, .hold_s = 0.0, .decay_s = p.decay_s, .curve = 5.0};
        // Cycles per sample. The pitch is fixed, so the phase comes straight from the index and
        // gathers no rounding error.
        const double step = base_hz * p.ratio / kSampleRate;
        for (size_t i = 0; i < count; ++i) {
            const double t = SecondsOf(i);
            out[first + i] +=
                static_cast<float>(gain * p.gain * env.At(t)) * FastSin(step * static_cast<double>(i));
        }
    }
}

// Dividing by a0 here spares Process a division per sample. The filter's memory is left alone, so
// it can be re-tuned in the middle of a signal.
void Biquad::Set(double b0, double b1, double b2, double a0, double a1, double a2) {
    b0_ = b0 / a0;
    b1_ = b1 / a0;
    b2_ = b2 / a0;
    a1_ = a1 / a0;
    a2_ = a2 / a0;
}

void Biquad::LowPass(double hz, double q) {
    // The cap keeps the cutoff below half the sample rate, where the formulas stop being valid.
    const double w = kTwoPi * std::min(hz, 0.45 * kSampleRate) / kSampleRate;
    const double alpha = std::sin(w) / (2.0 * q);
    const double c = std::cos(w);
    // The coefficients give a gain of exactly 1 at 0 Hz.
    Set((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

void Biquad::HighPass(double hz, double q) {
    const double w = kTwoPi * std::min(hz, 0.45 * kSampleRate) / kSampleRate;
    const double alpha = std::sin(w) / (2.0 * q);
    const double c = std::cos(w);
    // The first three coefficients sum to zero, so a constant offset is removed.
    Set((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

void Biquad::BandPass(double hz, double q) {
    const double w = kTwoPi * std::min(hz, 0.45 * kSampleRate) / kSampleRate;
    const double alpha = std::sin(w) / (2.0 * q);
    const double c = std::cos(w);
    // The gain is 1 at the centre whatever q is; a higher q only narrows the band.
    Set(alpha, 0.0, -alpha, 1 + alpha, -2 * c, 1 - alpha);
}

float Biquad::Process(float x) {
    // Transposed direct form II: steady under per-sample re-tuning.
    const double y = b0_ * x + z1_;
    // Must run before z2_ is updated, as it needs the value from the previous sample.
    z1_ = b1_ * x - a1_ * y + z2_;
    z2_ = b2_ * x - a2_ * y;
    return static_cast<float>(y);
}

// Averages four parallel echo lines, sends the sum through two more lines in series and adds it to
// the dry signal. The length does not change, so the caller must leave room for the tail or it is
// cut off.
void AddReverb(Samples& signal, double wet, double room, double damping_hz) {
    // Mutually prime delays (ms at 44.1 kHz) keep the echoes from lining up into a flutter.
    constexpr std::array<size_t, 4> kCombs = {1557, 1617, 1491, 1422};
    constexpr std::array<size_t, 2> kAllPasses = {225, 556};
    Samples wet_sum(signal.size(), 0.0F);
    for (const size_t delay : kCombs) {
        std::vector<float> line(delay, 0.0F);
        OnePole damp;
        damp.SetCutoff(damping_hz);
        size_t pos = 0;
        for (size_t i = 0; i < signal.size(); ++i) {
            const float out = line[pos];
            // The oldest sample is read before its place is reused. `room` is the share fed back
            // each round: before damping, 0.8 gives echoes of 1, 0.8 and 0.64.
            line[pos] = signal[i] + static_cast<float>(room) * damp.LowPass(out);
            pos = pos + 1 == delay ? 0 : pos + 1;
            wet_sum[i] += out * 0.25F;
        }
    }
    for (const size_t delay : kAllPasses) {
        std::vector<float> line(delay, 0.0F);
        size_t pos = 0;
        for (float& s : wet_sum) {
            const float buffered = line[pos];
            const float out = buffered - 0.5F * s;
            // Uses the incoming sample, so it must come before `s` is replaced by the output.
            line[pos] = s + 0.5F * buffered;
            pos = pos + 1 == delay ? 0 : pos + 1;
            s = out;
        }
    }
    for (size_t i = 0; i < signal.size(); ++i) {
        signal[i] += static_cast<float>(wet) * wet_sum[i];
    }
}

// Blends the audio rendered past the loop's end over its beginning. The first sample then comes
// almost wholly from rendered[length], which directly follows the loop's last sample, so the wrap
// is seamless.
Samples FoldLoop(const Samples& rendered, double loop_s, double crossfade_s) {
    const size_t length = Frames(loop_s);
    // The inner minimum prevents unsigned underflow when the render is shorter than the loop. With
    // 120 frames rendered for a loop of 100, a fade of 30 shrinks to 20.
    const size_t fade = std::min(Frames(crossfade_s), rendered.size() - std::min(rendered.size(), length));
    Samples loop(rendered.begin(),
                 rendered.begin() + static_cast<std::ptrdiff_t>(std::min(length, rendered.size())));
    loop.resize(length, 0.0F);
    for (size_t i = 0; i < fade; ++i) {
        // Equal power: the two halves are unrelated noise, so their powers add.
        const double x = (static_cast<double>(i) + 0.5) / static_cast<double>(fade);
        const double fade_in = std::sin(0.5 * std::numbers::pi * x);
        const double fade_out = std::cos(0.5 * std::numbers::pi * x);
        loop[i] = static_cast<float>(rendered[i] * fade_in + rendered[length + i] * fade_out);
    }
    return loop;
}

// Folds a long render onto the loop so its tail rings into the start: with 250 samples and a loop
// of 100, loop[10] sums samples 10, 110 and 210. The loop must already have its final, non-zero
// size, which is the stride.
void WrapInto(Samples& loop, const Samples& long_render) {
    std::fill(loop.begin(), loop.end(), 0.0F);
    for (size_t start = 0; start < long_render.size(); start += loop.size()) {
        const size_t count = std::min(loop.size(), long_render.size() - start);
        for (size_t i = 0; i < count; ++i) {
            loop[i] += long_render[start + i];
        }
    }
}

float PeakOf(std::span<const float> samples) {
    float peak = 0.0F;
    for (const float s : samples) {
        peak = std::max(peak, std::abs(s));
    }
    return peak;
}

double RmsOf(std::span<const float> samples) {
    if (samples.empty()) {
        return 0.0;
    }
    double sum = 0.0;
    for (const float s : samples) {
        sum += static_cast<double>(s) * s;
    }
    return std::sqrt(sum / static_cast<double>(samples.size()));
}

namespace {

// A silent clip stays as it is instead of being divided by zero.
void Normalise(Samples& clip, float peak) {
    const float current = PeakOf(clip);
    if (current > 0.0F) {
        const float gain = peak / current;
        for (float& s : clip) {
            s *= gain;
        }
    }
}

}  // namespace

// Normalising comes last, because removing the offset and fading can both change the peak.
void FinishOneShot(Samples& clip, float peak) {
    OnePole dc;
    dc.SetCutoff(15.0);
    for (float& s : clip) {
        s = dc.HighPass(s);
    }
    // The quarter limit keeps the two fades from overlapping in very short clips.
    const size_t fade_in = std::min(clip.size() / 4, Frames(0.002));
    const size_t fade_out = std::min(clip.size() / 4, Frames(0.012));
    for (size_t i = 0; i < fade_in; ++i) {
        clip[i] *= static_cast<float>(SmoothStep(static_cast<double>(i) / static_cast<double>(fade_in)));
    }
    for (size_t i = 0; i < fade_out; ++i) {
        // Counts back from the end, so the last sample is multiplied by exactly zero.
        clip[clip.size() - 1 - i] *=
            static_cast<float>(SmoothStep(static_cast<double>(i) / static_cast<double>(fade_out)));
    }
    Normalise(clip, peak);
}

// Subtracts the mean instead of filtering and adds no fades: a constant shift leaves the seam
// intact, whereas a filter starting from rest would disturb it.
void FinishLoop(Samples& loop, float peak) {
    double mean = 0.0;
    for (const float s : loop) {
        mean += s;
    }
    mean /= static_cast<double>(std::max<size_t>(loop.size(), 1));
    for (float& s : loop) {
        s -= static_cast<float>(mean);
    }
    Normalise(loop, peak);
}

// One filter runs through the whole clip, carrying its memory from sample to sample; this q gives
// no resonant bump at the cutoff.
void LowPassAll(Samples& clip, double hz) {
    Biquad filter;
    filter.LowPass(hz, 0.707);
    for (float& s : clip) {
        s = filter.Process(s);
    }
}

}  // namespace engine::synth
