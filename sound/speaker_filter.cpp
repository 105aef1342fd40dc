#include "sound/speaker_filter.h"

#include <cmath>
#include <numbers>

#include "sound/sample_clock.h"

namespace fade {
namespace {

constexpr double kNegligible = 1e-20;
constexpr double kButterworthQ = std::numbers::sqrt2 / 2.0;

struct Coefficients {
  double b0, b1, b2, a1, a2;
};

// The usual bilinear-transform designs of a second-order low- or high-pass section.
Coefficients Design(double cutoff_hz, bool high_pass) {
  const double w = 2.0 * std::numbers::pi * cutoff_hz / static_cast<double>(kSampleRateHz);
  const double alpha = std::sin(w) / (2.0 * kButterworthQ);
  const double cos_w = std::cos(w);
  const double a0 = 1.0 + alpha;
  const double side = high_pass ? (1.0 + cos_w) / 2.0 : (1.0 - cos_w) / 2.0;
  const double middle = high_pass ? -(1.0 + cos_w) : 1.0 - cos_w;
  return {side / a0, middle / a0, side / a0, -2.0 * cos_w / a0, (1.0 - alpha) / a0};
}

}  // namespace

double SpeakerFilter::Biquad::Step(double x) {
  const double y = b0 * x + z1;
  z1 = b1 * x - a1 * y + z2;
  z2 = b2 * x - a2 * y;
  // A state decaying in long silence would sink into denormals, which are slow to compute.
  if (std::abs(z1) < kNegligible) z1 = 0;
  if (std::abs(z2) < kNegligible) z2 = 0;
  return y;
}

SpeakerFilter::SpeakerFilter() {
  const Coefficients hp = Design(kSpeakerLowCutHz, true);
  const Coefficients lp = Design(kSpeakerHighCutHz, false);
  high_pass_ = Biquad{hp.b0, hp.b1, hp.b2, hp.a1, hp.a2};
  low_pass_ = Biquad{lp.b0, lp.b1, lp.b2, lp.a1, lp.a2};
}

void SpeakerFilter::Process(std::span<double> samples) {
  for (double& s : samples) s = low_pass_.Step(high_pass_.Step(s));
}

}  // namespace fade
