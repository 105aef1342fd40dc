/*
 * Tests the machine clock: the order events fire in, how fractional work costs add up, how speed
 * scales costs, the refresh and tick rates seen through a simulated PC, the time limit, conversion
 * between timer cycles and other rates, and how many charges fit before the next event. Each test
 * builds its own clock or PC and checks counts against numbers worked out by hand or with 128-bit
 * arithmetic.
 */
#include "machine/clock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "machine/cost_model.h"
#include "testing/simulated_host.h"

namespace fade {
namespace {

TEST(ClockTest, EventsFireByTimeThenPriorityThenInsertion) {
  MachineClock clock;
  std::string order;
  clock.Schedule(100, EventPriority::kDisplayRefresh, [&] { order += "refresh100 "; });
  clock.Schedule(100, EventPriority::kTimerTick, [&] { order += "tick100 "; });
  clock.Schedule(50, EventPriority::kDisplayRefresh, [&] { order += "a50 "; });
  clock.Schedule(50, EventPriority::kDisplayRefresh, [&] { order += "b50 "; });
  // A cancelled event never fires, so "x" must not appear.
  const auto cancelled = clock.Schedule(60, EventPriority::kTimerTick, [&] { order += "x "; });
  clock.Cancel(cancelled);
  std::uint64_t seen_at = 0;
  clock.Schedule(70, EventPriority::kKeyArrival, [&] {
    seen_at = clock.now_cycles();
    // An event may book another one that falls inside the same advance.
    clock.Schedule(80, EventPriority::kKeyArrival, [&] { order += "chained80 "; });
  });
  clock.Advance(Duration::Cycles(100));
  // At 50 both refreshes fire in booking order, 60 was cancelled, the event at 70 books 80, which
  // still fires in this advance, and at 100 the tick goes before the refresh by priority.
  EXPECT_EQ(order, "a50 b50 chained80 tick100 refresh100 ");
  EXPECT_EQ(seen_at, 70u);
  EXPECT_EQ(clock.now_cycles(), 100u);
}

TEST(ClockTest, FractionalCostsAddUpWithoutDrift) {
  struct Case {
    Work work;
    std::uint64_t count;
    std::uint64_t expected_ns;
  };
  const CostModel reference;
  // Per call: 8,000 ns for a counting step, 50,000 ns to locate the cursor (1.86 s over 37,200)
  // and 20,000 ns to poll a key.
  for (const Case& c : std::vector<Case>{{Work::kCountingStep, 1'000'000, 8'000'000'000},
                                         {Work::kLocateCursor, 37'200, 1'860'000'000},
                                         {Work::kPollKey, 3'000'000, 60'000'000'000}}) {
    MachineClock clock;
    for (std::uint64_t i = 0; i < c.count; ++i) clock.Advance(reference.Of(c.work));
    // A tolerance of one cycle after up to three million additions shows the fractions do not
    // drift.
    const double expected_cycles = static_cast<double>(c.expected_ns) * 1e-9 * kTimerClockHz;
    EXPECT_NEAR(static_cast<double>(clock.now_cycles()), expected_cycles, 1.0)
        << "work " << static_cast<int>(c.work);
  }
}

TEST(ClockTest, SpeedDividesEveryCost) {
  const CostModel reference;
  // Only the fixed part is compared; halving may round by one cycle.
  const CostModel twice(2.0);
  for (int w = 0; w < static_cast<int>(Work::kCount); ++w) {
    const auto work = static_cast<Work>(w);
    EXPECT_NEAR(static_cast<double>(reference.Of(work).fixed) / 2.0,
                static_cast<double>(twice.Of(work).fixed), 1.0);
  }
}

TEST(ClockTest, RefreshesComeAtTheModesRateAndTicksAtTheTimersPeriod) {
  SimulatedPc pc;
  FrameRecorder recorder(false);
  pc.machine.SetFrameSink(&recorder);
  pc.machine.clock.AdvanceTo(10 * kTimerClockHz);
  // 10 seconds at 70 Hz gives 700 refreshes.
  EXPECT_EQ(recorder.refreshes(), 700u);  // text mode: 70 Hz
  // Ticks are whole periods, the quotient rounded down.
  EXPECT_EQ(pc.machine.system_tick_count(), 10 * kTimerClockHz / kStandardTickPeriodCycles);

  pc.machine.display.SetMode(0x12);
  pc.machine.clock.AdvanceTo(20 * kTimerClockHz + 1);
  // The rate changes at the next refresh; from there 60 Hz.
  EXPECT_NEAR(static_cast<double>(recorder.refreshes()), 1300.0, 1.0);

  pc.machine.timer.SetTickPeriod(2048);
  const std::uint64_t ticks = pc.machine.timer.ticks_delivered();
  pc.machine.clock.Advance(Duration::Cycles(2048 * 10));
  // With a period of 2048 cycles, ten periods deliver exactly ten ticks.
  EXPECT_EQ(pc.machine.timer.ticks_delivered() - ticks, 10u);
}

TEST(ClockTest, TimeLimitStopsARunThatWouldWaitForEver) {
  MachineClock clock;
  clock.SetTimeLimit(1000);
  clock.Advance(Duration::Cycles(1000));
  // Reaching the limit itself is allowed; one cycle beyond throws.
  EXPECT_THROW(clock.Advance(Duration::Cycles(1)), MachineTimeLimitExceeded);
}

// __extension__ keeps pedantic builds from warning about the non-standard 128-bit type.
__extension__ using Unsigned128 = unsigned __int128;

// The one conversion to other rates, against 128-bit arithmetic that cannot overflow, over
// moments up to centuries of machine time.
TEST(ClockTest, ConversionToARateIsExactForAnyRunLength) {
  // The largest moment, 2^52, times a rate of 10^9 is about 2^82, past 64 bits, which is why the
  // reference uses 128-bit products.
  const std::vector<std::uint64_t> moments = {0,
                                              1,
                                              17'045,
                                              kTimerClockHz - 1,
                                              kTimerClockHz,
                                              86'400 * kTimerClockHz + 12'345,
                                              std::uint64_t{1} << 52};
  const std::vector<std::uint64_t> rates = {60, 70, 48'000, 1'000'000'000};
  for (const std::uint64_t cycles : moments) {
    for (const std::uint64_t rate : rates) {
      const Unsigned128 scaled = static_cast<Unsigned128>(cycles) * rate;
      const auto down = static_cast<std::uint64_t>(scaled / kTimerClockHz);
      // Rounds to nearest by adding half of kTimerClockHz before the division.
      const auto nearest = static_cast<std::uint64_t>((scaled + kTimerClockHz / 2) / kTimerClockHz);
      EXPECT_EQ(CountAtRate(cycles, rate), down) << cycles << " at " << rate;
      EXPECT_EQ(CountAtRate(cycles, rate, Rounding::kNearest), nearest) << cycles << " at " << rate;
      // And back: the moment of a count of periods, rounded down.
      const auto at =
          static_cast<std::uint64_t>(static_cast<Unsigned128>(cycles) * kTimerClockHz / rate);
      EXPECT_EQ(CyclesAtCount(cycles, rate), at) << cycles << " periods of " << rate;
    }
  }
}

// The charges counted as fitting before the next event are exactly those that fire nothing:
// one more fires it. Checked by charging one at a time.
TEST(ClockTest, ChargesBeforeTheNextEventFireNothingAndOneMoreDoes) {
  struct Case {
    const char* name;
    Duration start;  // charged first, to leave a fraction
    Duration cost;
    std::uint64_t event_at;
  };
  // Durations here are built with whole cycles above bit 32 and a fraction below. Cost 24 with the
  // event at 240: nine charges reach 216 and the tenth lands on 240 and fires, so 9; from 5 with
  // the event at 250, ten charges reach 245, so 10; from 99 with the event at 100, and for a cost
  // of 500, the answer is 0.
  const std::vector<Case> cases = {
      {"whole cycles, event on a multiple", Duration::Cycles(0), Duration::Cycles(24), 240},
      {"whole cycles, event between", Duration::Cycles(5), Duration::Cycles(24), 250},
      {"fractions", Duration{(std::uint64_t{7} << 32) + 123}, Duration{(23ull << 32) + 0x9A3B5C00},
       17'045},
      {"event at the next cycle", Duration::Cycles(99), Duration::Cycles(1), 100},
      {"cost longer than the span", Duration::Cycles(0), Duration::Cycles(500), 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MachineClock clock;
    bool fired = false;
    clock.Schedule(c.event_at, EventPriority::kTimerTick, [&] { fired = true; });
    clock.Advance(c.start);
    const std::uint64_t charges = clock.ChargesBeforeNextEvent(c.cost);
    for (std::uint64_t i = 0; i < charges; ++i) clock.Advance(c.cost);
    EXPECT_FALSE(fired) << charges << " charges";
    // The single charge past the counted ones must reach the event.
    clock.Advance(c.cost);
    EXPECT_TRUE(fired) << charges << " charges";
  }
}

}  // namespace
}  // namespace fade
