// A small FFT and the clip measurements built on it.
#include "clip_analysis.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

namespace audio_test {

namespace {

// Turns a clip into short lists of numbers that tests can compare by distance. BandProfile adds up
// the power of overlapping FFT frames and sorts it into bands, while LoudnessEnvelope takes RmsOf
// over equal slices. Frequencies are worked out for kRateHz, so samples at another rate would land
// in the wrong bands.
constexpr double kRateHz = 44100.0;
constexpr size_t kFftSize = 2048;
constexpr size_t kBands = 16;

// Transforms in place, without scaling. The length must be a power of two, because both the
// reordering and the doubling passes rely on halving it evenly.
void Fft(std::vector<std::complex<double>>& x) {
    const size_t n = x.size();
    // Puts the values in bit-reversed order, with j counting as i does but from the top bit down.
    // For n = 8, index 1 swaps with 4; the i < j test keeps a pair from being swapped back.
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; (j & bit) != 0; bit >>= 1) {
            j ^= bit;
        }
        j ^= bit;
        if (i < j) {
            std::swap(x[i], x[j]);
        }
    }
    for (size_t len = 2; len <= n; len <<= 1) {
        const std::complex<double> w = std::polar(1.0, -2.0 * std::numbers::pi / static_cast<double>(len));
        for (size_t i = 0; i < n; i += len) {
            std::complex<double> wk = 1.0;
            for (size_t k = 0; k < len / 2; ++k) {
                const auto u = x[i + k];
                const auto v = x[i + k + len / 2] * wk;
                x[i + k] = u + v;
                x[i + k + len / 2] = u - v;
                wk *= w;
            }
        }
    }
}

}  // namespace

std::vector<double> BandProfile(std::span<const float> samples) {
    std::vector<double> power(kFftSize / 2, 0.0);
    const size_t limit = std::min(samples.size(), static_cast<size_t>(4 * kRateHz));
    std::vector<std::complex<double>> frame(kFftSize);
    // Frames advance by half their length, so samples faded by one window's edge count more in the
    // next. Past the limit a frame is filled with zeros.
    for (size_t start = 0; start < limit; start += kFftSize / 2) {
        for (size_t i = 0; i < kFftSize; ++i) {
            const double window =
                0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * static_cast<double>(i) / kFftSize);
            frame[i] = start + i < limit ? window * samples[start + i] : 0.0;
        }
        Fft(frame);
        for (size_t k = 0; k < power.size(); ++k) {
            power[k] += std::norm(frame[k]);
        }
    }
    // The tiny starting value keeps the logarithm finite for an empty band and the total above
    // zero for silence.
    std::vector<double> bands(kBands, 1e-12);
    // Bin 0 is the constant part of the signal; its frequency of 0 has no finite logarithm.
    for (size_t k = 1; k < power.size(); ++k) {
        const double hz = static_cast<double>(k) * kRateHz / kFftSize;
        // Bin 46 is about 990.5 Hz, which gives a position near 0.502 and so band 8.
        const double position = std::log(hz / 60.0) / std::log(16000.0 / 60.0);  // 0..1 across the bands
        if (position >= 0.0 && position < 1.0) {
            bands[static_cast<size_t>(position * kBands)] += power[k];
        }
    }
    double total = 0.0;
    for (const double b : bands) {
        total += b;
    }
    for (double& b : bands) {
        b = std::log10(b / total);
    }
    return bands;
}

std::vector<double> LoudnessEnvelope(std::span<const float> samples) {
    std::vector<double> slices(kBands, 0.0);
    // Up to 15 samples left over at the end are not measured. A clip under 16 samples has slices
    // of length zero and yields zeros.
    const size_t length = samples.size() / kBands;
    for (size_t s = 0; s < kBands; ++s) {
        slices[s] = RmsOf(samples, s * length, length);
    }
    const double loudest = std::max(*std::max_element(slices.begin(), slices.end()), 1e-12);
    for (double& s : slices) {
        s /= loudest;
    }
    return slices;
}

// Divides by the count asked for, even when the clip ends sooner, so the absent samples weigh in
// as silence.
double RmsOf(std::span<const float> samples, size_t first, size_t count) {
    double sum = 0.0;
    for (size_t i = first; i < first + count && i < samples.size(); ++i) {
        sum += static_cast<double>(samples[i]) * samples[i];
    }
    return count == 0 ? 0.0 : std::sqrt(sum / static_cast<double>(count));
}

// Euclidean distance over the common length; extra values in the longer list are ignored.
double Distance(std::span<const double> a, std::span<const double> b) {
    double sum = 0.0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
        sum += (a[i] - b[i]) * (a[i] - b[i]);
    }
    return std::sqrt(sum);
}

}  // namespace audio_test
