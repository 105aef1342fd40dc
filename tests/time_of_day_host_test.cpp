/*
 * Checks that TimeOfDayHost reports the time it started with, advanced by the cycles of the
 * machine clock it follows, carrying through seconds, minutes and hours and wrapping at midnight.
 * It also checks that standard input and output pass through to the wrapped simulated host. Parts
 * flattens a time into an array, so a mismatch prints all four fields.
 */
#include "host/run/time_of_day_host.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "testing/simulated_host.h"

namespace fade {
namespace {

std::array<int, 4> Parts(TimeOfDay t) {
  return {t.hour, t.minute, t.second, t.hundredth};
}

TEST(TimeOfDayHostTest, StartsAtTheSetTimeAndRunsWithMachineTime) {
  struct Case {
    TimeOfDay start;
    std::uint64_t cycles;
    TimeOfDay expected;
  };
  const std::vector<Case> cases = {
      {{12, 0, 0, 0}, 0, {12, 0, 0, 0}},
      // A hundredth passes only once its whole 11,931.8 cycles have.
      {{12, 0, 0, 0}, 11'931, {12, 0, 0, 0}},
      {{12, 0, 0, 0}, 11'932, {12, 0, 0, 1}},
      {{9, 59, 59, 50}, kTimerClockHz / 2, {10, 0, 0, 0}},
      {{23, 59, 59, 99}, 2 * kTimerClockHz, {0, 0, 1, 99}},
      {{0, 0, 0, 0}, 3'600 * kTimerClockHz, {1, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SimulatedHost computer;
    TimeOfDayHost host(computer, c.start);
    MachineClock clock;
    host.Follow(clock);
    clock.AdvanceTo(c.cycles);
    EXPECT_EQ(Parts(host.LocalTime()), Parts(c.expected)) << "after " << c.cycles << " cycles";
  }
}

TEST(TimeOfDayHostTest, PassesStandardInputAndOutputThrough) {
  SimulatedHost computer;
  computer.standard_input = "k";
  TimeOfDayHost host(computer, {1, 2, 3, 4});
  EXPECT_EQ(Parts(host.LocalTime()), Parts({1, 2, 3, 4}));
  const std::uint8_t bytes[] = {'o', 'k'};
  host.WriteStandardOutput(bytes);
  EXPECT_EQ(computer.standard_output, "ok");
  EXPECT_EQ(host.ReadStandardInput(), std::optional<std::uint8_t>('k'));
  // Input is consumed one byte per read; once "k" is taken, nothing is left.
  EXPECT_EQ(host.ReadStandardInput(), std::nullopt);
}

}  // namespace
}  // namespace fade
