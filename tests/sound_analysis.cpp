/*
 * Measures 16-bit sample blocks at kSampleRateHz for the sound tests. StrongestSpurDb windows a
 * power-of-two stretch with a Blackman-Harris window, runs an in-place FFT and compares the
 * strongest bin away from the tone's harmonics with the tone itself. AmplitudeAt correlates a
 * whole number of periods with one frequency. The other measurements work in the time domain: a
 * frequency from interpolated rising zero crossings, the largest step between neighbouring
 * samples, and runs of loud samples merged across short gaps.
 */
#include "sound_analysis.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdlib>
#include <numbers>
#include <stdexcept>

#include "sound/sample_clock.h"

namespace fade::testing {
namespace {

using Complex = std::complex<double>;

// In-place radix-2 FFT with the forward sign and no scaling; a.size() must be a power of two. The
// first loop reorders the input into bit-reversed index order: j holds the reverse of i and is
// advanced by a reversed increment, and each pair is swapped only when i < j, so it is swapped
// once. The second loop runs butterfly stages of doubling length, with the twiddle w =
// exp(-2*pi*i*k/len) built by repeated multiplication.
void Fft(std::vector<Complex>& a) {
  const std::size_t n = a.size();
  for (std::size_t i = 1, j = 0; i < n; ++i) {
    std::size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(a[i], a[j]);
  }
  for (std::size_t len = 2; len <= n; len <<= 1) {
    const double angle = -2.0 * std::numbers::pi / static_cast<double>(len);
    const Complex step(std::cos(angle), std::sin(angle));
    for (std::size_t i = 0; i < n; i += len) {
      Complex w(1.0);
      for (std::size_t k = 0; k < len / 2; ++k) {
        const Complex u = a[i + k];
        const Complex v = a[i + k + len / 2] * w;
        a[i + k] = u + v;
        a[i + k + len / 2] = u - v;
        w *= step;
      }
    }
  }
}

// The 4-term Blackman-Harris window: side lobes below -92 dB, main lobe 4 bins either side.
double BlackmanHarris(std::size_t i, std::size_t n) {
  // Dividing by n rather than n - 1 gives the periodic form of the window, the form that suits a
  // DFT of length n.
  const double x = 2.0 * std::numbers::pi * static_cast<double>(i) / static_cast<double>(n);
  return 0.35875 - 0.48829 * std::cos(x) + 0.14128 * std::cos(2 * x) - 0.01168 * std::cos(3 * x);
}

}  // namespace

double StrongestSpurDb(std::span<const std::int16_t> samples, double tone_hz) {
  std::size_t n = 1;
  while (n * 2 <= samples.size()) n *= 2;
  std::vector<Complex> spectrum(n);
  for (std::size_t i = 0; i < n; ++i) spectrum[i] = samples[i] * BlackmanHarris(i, n);
  Fft(spectrum);
  const double bin_hz = static_cast<double>(kSampleRateHz) / static_cast<double>(n);
  constexpr double kMaskBins = 6.0;  // the window's main lobe and a margin
  double tone = 0.0;
  double spur = 0.0;
  // Only bins 0 to n/2 are read, because the spectrum of real input mirrors about n/2.
  for (std::size_t k = 0; k <= n / 2; ++k) {
    const double hz = static_cast<double>(k) * bin_hz;
    const double magnitude = std::abs(spectrum[k]);
    // The nearest harmonic number. DC rounds to harmonic 0 and falls within the mask, so it counts
    // as neither tone nor spur.
    const double harmonic = std::round(hz / tone_hz);
    const bool near_harmonic = std::abs(hz - harmonic * tone_hz) <= kMaskBins * bin_hz;
    // The tone is the strongest bin within six bins of the fundamental; any bin outside every
    // harmonic's mask counts as a spur.
    if (near_harmonic && harmonic == 1.0) tone = std::max(tone, magnitude);
    if (!near_harmonic) spur = std::max(spur, magnitude);
  }
  // Negative when the spur is weaker: a spur at 1/10,000 of the tone gives -80 dB.
  return 20.0 * std::log10(spur / tone);
}

double AmplitudeAt(std::span<const std::int16_t> samples, double hz) {
  const double period = static_cast<double>(kSampleRateHz) / hz;
  // Truncates to a whole number of periods of hz, so the DFT at hz spans complete cycles.
  const auto n =
      static_cast<std::size_t>(std::floor(static_cast<double>(samples.size()) / period) * period);
  Complex sum(0.0);
  double window_sum = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    const double w = BlackmanHarris(i, n);
    const double angle =
        -2.0 * std::numbers::pi * hz * static_cast<double>(i) / static_cast<double>(kSampleRateHz);
    sum += samples[i] * w * Complex(std::cos(angle), std::sin(angle));
    window_sum += w;
  }
  // Correlates the windowed samples with a complex exponential at hz and divides by the window
  // sum. The factor 2 restores the half of a real sinusoid's energy that sits at the negative
  // frequency, so a sine of amplitude A gives about A.
  return 2.0 * std::abs(sum) / window_sum;
}

double ToneFrequencyHz(std::span<const std::int16_t> samples, std::size_t first, std::size_t last) {
  double first_crossing = -1.0;
  double last_crossing = -1.0;
  int crossings = 0;
  // Starts at first + 1 so that i - 1 stays inside [first, last).
  for (std::size_t i = first + 1; i < last; ++i) {
    if (samples[i - 1] < 0 && samples[i] >= 0) {
      const double a = samples[i - 1];
      const double b = samples[i];
      // Linear interpolation between the two samples: a = -100 and b = 300 put the crossing a
      // quarter of the way, at i - 1 + 0.25.
      const double at = static_cast<double>(i - 1) + (-a) / (b - a);
      if (first_crossing < 0) first_crossing = at;
      last_crossing = at;
      ++crossings;
    }
  }
  if (crossings < 2) throw std::runtime_error("no tone to measure");
  // crossings - 1 whole periods lie between the first and last crossing; dividing by their span in
  // samples and scaling by the rate gives Hz.
  return (crossings - 1) * static_cast<double>(kSampleRateHz) / (last_crossing - first_crossing);
}

int LargestJump(std::span<const std::int16_t> samples, std::size_t first, std::size_t last) {
  int largest = 0;
  // Starting at max(first, 1) keeps i - 1 valid, and the size bound lets last run past the end.
  for (std::size_t i = std::max<std::size_t>(first, 1); i < last && i < samples.size(); ++i) {
    // The int16 samples are promoted to int before subtracting, so a swing from -32768 to 32767
    // does not overflow.
    largest = std::max(largest, std::abs(samples[i] - samples[i - 1]));
  }
  return largest;
}

std::vector<Burst> FindBursts(std::span<const std::int16_t> samples, int threshold,
                              std::size_t quiet_samples) {
  std::vector<Burst> bursts;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    // std::abs works on the promoted int, so -32768 reaches the threshold without overflow.
    if (std::abs(samples[i]) < threshold) continue;
    // A loud sample joins the last burst when the gap since that burst's end is at most
    // quiet_samples. With end 101 and quiet 16, a loud sample at 117 extends the burst and one at
    // 118 starts a new one.
    if (!bursts.empty() && i - bursts.back().end <= quiet_samples) {
      bursts.back().end = i + 1;
    } else {
      bursts.push_back(Burst{i, i + 1});
    }
  }
  return bursts;
}

}  // namespace fade::testing
