/*
 * Reports a time of day that starts at a set value and runs on with machine time.
 */
#include "host/run/time_of_day_host.h"

namespace fade {
namespace {

constexpr std::uint64_t kHundredthsPerDay = 24ull * 60 * 60 * 100;

}  // namespace

TimeOfDay TimeOfDayHost::LocalTime() {
  const std::uint64_t start =
      ((start_.hour * 60ull + start_.minute) * 60 + start_.second) * 100 + start_.hundredth;
  const std::uint64_t cycles = clock_ ? clock_->now_cycles() : 0;
  // Whole seconds and leftover cycles are scaled apart, each truncated to hundredths.
  const std::uint64_t passed =
      cycles / kTimerClockHz * 100 + cycles % kTimerClockHz * 100 / kTimerClockHz;
  // Wraps past midnight: 23:59:59.99 plus two hundredths reads 00:00:00.01.
  const std::uint64_t now = (start + passed) % kHundredthsPerDay;
  return TimeOfDay{static_cast<std::uint8_t>(now / 360'000),
                   static_cast<std::uint8_t>(now / 6'000 % 60),
                   static_cast<std::uint8_t>(now / 100 % 60), static_cast<std::uint8_t>(now % 100)};
}

}  // namespace fade
