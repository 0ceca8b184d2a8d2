// Building blocks for the synthesised sounds: oscillators, envelopes, noise, filters, reverb and loop
// folding.
#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numbers>
#include <span>
#include <string_view>
#include <vector>

namespace engine::synth {

inline constexpr int kSampleRate = 44100;  // Hz, every clip is mono at this rate
inline constexpr double kTwoPi = 2.0 * std::numbers::pi;

using Samples = std::vector<float>;

inline size_t Frames(double seconds) {
    return static_cast<size_t>(std::lround(seconds * kSampleRate));
}
inline double SecondsOf(size_t frames) {
    return static_cast<double>(frames) / kSampleRate;
}

// Frequency of a note: 69 is A4 (440 Hz), 60 is middle C.
inline double NoteHz(double midi_note) {
    return 440.0 * std::exp2((midi_note - 69.0) / 12.0);
}

// x - floor(x) without a library call (the baseline x86-64 target has no rounding instruction).
inline double Fraction(double x) {
    const double truncated = static_cast<double>(static_cast<int64_t>(x));
    const double f = x - truncated;
    return f < 0.0 ? f + 1.0 : f;
}

inline constexpr size_t kSineTableSize = 4096;
extern const std::array<float, kSineTableSize + 1>
    kSineTable;  // one turn of sine, then its first sample again

// Sine of a phase in turns, from the table with linear interpolation: the long pads call it tens of
// millions of times, so it is inline.
inline float FastSin(double phase_turns) {
    const double pos = Fraction(phase_turns) * kSineTableSize;
    const auto index = static_cast<size_t>(pos) & (kSineTableSize - 1);
    const auto frac = static_cast<float>(pos - static_cast<double>(index));
    return kSineTable[index] + frac * (kSineTable[index + 1] - kSineTable[index]);
}

// Deterministic noise (xorshift32): each clip seeds its own, so clips never depend on each other.
class Noise {
  public:
    explicit Noise(uint32_t seed) : state_(seed == 0 ? 0x9E3779B9U : seed) {}
    uint32_t NextBits() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    float White() { return static_cast<float>(NextBits() >> 8) * (2.0F / 16777216.0F) - 1.0F; }  // -1..1
    double Uniform(double lo, double hi) { return lo + (hi - lo) * (NextBits() >> 8) / 16777216.0; }
    int Below(int count) { return static_cast<int>(NextBits() % static_cast<uint32_t>(count)); }

  private:
    uint32_t state_;
};

// Seed from a clip name (FNV-1a), so a clip's noise is the same on every run and platform.
uint32_t SeedOf(std::string_view name);

// Envelope with a raised-cosine attack (no click), an optional hold and an exponential-like decay that
// reaches exactly zero at the end.
struct Envelope {
    double attack_s = 0.005;
    double hold_s = 0.0;
    double decay_s = 0.1;
    double curve = 4.0;  // decay steepness: 1 is nearly linear, larger falls faster at first
    double Length() const { return attack_s + hold_s + decay_s; }
    double At(double t_s) const;
};

// Smooth bump 0 -> 1 -> 0 over [0, length], peaking at `peak_at` (0..1 of the length).
double Bump(double t_s, double length_s, double peak_at = 0.5);

// Waveforms of one turn of phase (0..1).
enum class Wave { Sine, Triangle, SoftSquare, SoftSaw };

template <Wave kWave>
inline float WaveOf(double phase_turns) {
    if constexpr (kWave == Wave::Sine) {
        return FastSin(phase_turns);
    } else if constexpr (kWave == Wave::Triangle) {
        const double p = Fraction(phase_turns);
        return static_cast<float>(p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p);
    } else if constexpr (kWave == Wave::SoftSquare) {
        // A few odd harmonics only: square-like colour without the fizz of a hard edge.
        return 0.9F *
               (FastSin(phase_turns) + FastSin(3 * phase_turns) / 3.0F + FastSin(5 * phase_turns) / 7.0F);
    } else {
        return 0.7F * (FastSin(phase_turns) + FastSin(2 * phase_turns) / 2.0F +
                       FastSin(3 * phase_turns) / 3.0F + FastSin(4 * phase_turns) / 5.0F);
    }
}

inline float WaveAt(Wave wave, double phase_turns) {
    switch (wave) {
        case Wave::Sine:
            return WaveOf<Wave::Sine>(phase_turns);
        case Wave::Triangle:
            return WaveOf<Wave::Triangle>(phase_turns);
        case Wave::SoftSquare:
            return WaveOf<Wave::SoftSquare>(phase_turns);
        case Wave::SoftSaw:
            return WaveOf<Wave::SoftSaw>(phase_turns);
    }
    return 0.0F;
}

// A voice that sweeps its pitch exponentially from start_hz to end_hz; mixes `gain` × envelope into `out`
// from `start_s` on.
struct Tone {
    double start_hz = 440.0;
    double end_hz = 440.0;
    double glide_s = 0.0;  // time to reach end_hz; 0: the whole envelope
    Wave wave = Wave::Sine;
    double vibrato_hz = 0.0;
    double vibrato_depth = 0.0;  // fraction of the frequency
    Envelope envelope;
    double gain = 1.0;
};
void AddTone(Samples& out, double start_s, const Tone& tone);

// A struck bell or metal: partials at given ratios of the base, each decaying at its own rate.
struct Partial {
    double ratio;
    double gain;
    double decay_s;
};
void AddBell(Samples& out, double start_s, double base_hz, std::span<const Partial> partials, double gain,
             double attack_s = 0.002);

// Two-pole filters (the usual biquad forms); coefficients can be re-tuned per sample for sweeps.
class Biquad {
  public:
    void LowPass(double hz, double q);
    void HighPass(double hz, double q);
    void BandPass(double hz, double q);  // 0 dB at the centre
    float Process(float x);
    void Reset() { z1_ = z2_ = 0.0; }

  private:
    void Set(double b0, double b1, double b2, double a0, double a1, double a2);
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double z1_ = 0, z2_ = 0;
};

class OnePole {
  public:
    void SetCutoff(double hz) { k_ = 1.0 - std::exp(-kTwoPi * hz / kSampleRate); }
    float LowPass(float x) {
        y_ += k_ * (x - y_);
        return static_cast<float>(y_);
    }
    float HighPass(float x) { return x - LowPass(x); }

  private:
    double k_ = 1.0;
    double y_ = 0.0;
};

// A small room: four combs into two all-passes; returns the wet signal, the dry part unchanged.
// Runs the whole clip through one gentle low-pass (Q 0.707) at `hz`.
void LowPassAll(Samples& clip, double hz);

void AddReverb(Samples& signal, double wet, double room = 0.78, double damping_hz = 4500.0);

// One period of a loop from a longer render: the `crossfade_s` after `loop_s` fades into the start, so
// the last sample leads into the first without a step.
Samples FoldLoop(const Samples& rendered, double loop_s, double crossfade_s);

// Runs a stateful effect on a periodic signal as if it had always been looping: the effect sees two
// periods and the second one is kept.
template <class Effect>
void ProcessPeriodic(Samples& loop, Effect&& effect) {
    Samples twice(loop);
    twice.insert(twice.end(), loop.begin(), loop.end());
    effect(twice);
    std::copy(twice.begin() + static_cast<std::ptrdiff_t>(loop.size()), twice.end(), loop.begin());
}

// The same for a linear, time-invariant effect (filters, reverb) whose ringing dies within `tail_s`: it runs
// over one period and the tail, and the tail is wrapped onto the start, which costs half as much.
template <class Effect>
void ProcessPeriodicLinear(Samples& loop, double tail_s, Effect&& effect) {
    Samples render(loop);
    render.resize(loop.size() + Frames(tail_s), 0.0F);
    effect(render);
    for (size_t start = 0; start < render.size(); start += loop.size()) {
        for (size_t i = 0; i < loop.size() && start + i < render.size(); ++i) {
            loop[i] = (start == 0 ? 0.0F : loop[i]) + render[start + i];
        }
    }
}

// Wraps anything written past the end of a loop onto its start (events that ring over the seam).
void WrapInto(Samples& loop, const Samples& long_render);

// Final touches of a one-shot: no DC, a few milliseconds of fade at both ends (no click), peak = `peak`.
void FinishOneShot(Samples& clip, float peak);
// Final touches of a loop: no DC and peak = `peak`, but no fades (the seam must stay continuous).
void FinishLoop(Samples& loop, float peak);

float PeakOf(std::span<const float> samples);
double RmsOf(std::span<const float> samples);

}  // namespace engine::synth
