/*
 * Converts each reference cost from nanoseconds to timer-clock cycles at the given speed, in 32.32
 * fixed point. For example, 8,000 ns at speed 1 is 8e-6 × 1,193,180 ≈ 9.545 cycles.
 */
#include "machine/cost_model.h"

#include <cmath>
#include <stdexcept>

namespace fade {

CostModel::CostModel(double speed) : speed_(speed) {
  if (!(speed > 0.0) || !std::isfinite(speed)) throw std::invalid_argument("speed must be > 0");
  constexpr double kFixedOne = 4294967296.0;  // 1 << 32
  for (std::size_t i = 0; i < costs_.size(); ++i) {
    const double cycles = static_cast<double>(kReferenceCostNs[i]) * 1e-9 *
                          static_cast<double>(kTimerClockHz) / speed;
    costs_[i] = Duration{static_cast<std::uint64_t>(std::llround(cycles * kFixedOne))};
  }
}

}  // namespace fade
