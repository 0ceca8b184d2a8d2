// Measurements of a clip for the tests: a coarse spectrum, a loudness envelope and edge levels.
#pragma once

#include <span>
#include <vector>

namespace audio_test {

// Power in 16 log-spaced bands from 60 Hz to 16 kHz (Hann-windowed 2048-point FFT frames over at most the
// first 4 s), as log10 of each band's share of the total.
std::vector<double> BandProfile(std::span<const float> samples);
// RMS of 16 equal slices of the clip, relative to the loudest slice.
std::vector<double> LoudnessEnvelope(std::span<const float> samples);
// RMS of `count` samples starting at `first`.
double RmsOf(std::span<const float> samples, size_t first, size_t count);
double Distance(std::span<const double> a, std::span<const double> b);

}  // namespace audio_test
