#include "sound/band_limited_step.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

namespace fade {
namespace {

// The band edge of the smoothing filter, as a fraction of the sample rate (20.2 kHz at 48 kHz),
// and the window's shape: with 32 taps this reaches about -80 dB by half the sample rate, so
// what lies above the band does not fold back into it.
constexpr double kCutoff = 0.42;
constexpr double kKaiserBeta = 8.5;

// The modified Bessel function of the first kind, order 0, by its power series.
double BesselI0(double x) {
  double sum = 1.0;
  double term = 1.0;
  for (int k = 1; k < 50; ++k) {
    term *= (x / (2.0 * k)) * (x / (2.0 * k));
    sum += term;
    if (term < sum * 1e-17) break;
  }
  return sum;
}

// The smoothing filter's impulse at `t` samples from the edge.
double Impulse(double t) {
  constexpr double kHalfWidth = kStepTaps / 2.0;
  const double r = t / kHalfWidth;
  if (r <= -1.0 || r >= 1.0) return 0.0;
  const double window = BesselI0(kKaiserBeta * std::sqrt(1.0 - r * r)) / BesselI0(kKaiserBeta);
  const double x = 2.0 * kCutoff * t;
  const double sinc = x == 0.0 ? 1.0 : std::sin(std::numbers::pi * x) / (std::numbers::pi * x);
  return 2.0 * kCutoff * sinc * window;
}

StepRow MakeRow(std::uint32_t phase) {
  const double offset = static_cast<double>(phase) / kStepPhases;
  std::array<double, kStepTaps> values{};
  double sum = 0.0;
  for (int k = 0; k < kStepTaps; ++k) {
    values[k] = Impulse(static_cast<double>(k - kStepLeadSamples) - offset);
    sum += values[k];
  }
  StepRow row{};
  std::int64_t total = 0;
  int largest = 0;
  for (int k = 0; k < kStepTaps; ++k) {
    row[k] = static_cast<std::int32_t>(std::lround(values[k] / sum * kStepUnit));
    total += row[k];
    if (row[k] > row[largest]) largest = k;
  }
  // Rounding leaves the row a few units off; the largest tap takes the difference.
  row[largest] += static_cast<std::int32_t>(kStepUnit - total);
  return row;
}

}  // namespace

const StepTable& BandLimitedStepTable() {
  static const std::unique_ptr<const StepTable> table = [] {
    auto rows = std::make_unique<StepTable>();
    for (std::uint32_t phase = 0; phase < kStepPhases; ++phase) (*rows)[phase] = MakeRow(phase);
    return rows;
  }();
  return *table;
}

std::int32_t SteepestStepIncrement() {
  std::int32_t steepest = 0;
  for (const StepRow& row : BandLimitedStepTable()) {
    steepest = std::max(steepest, *std::max_element(row.begin(), row.end()));
  }
  return steepest;
}

}  // namespace fade
