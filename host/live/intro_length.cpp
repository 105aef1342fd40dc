/*
 * Measures the intro's length in machine cycles by running it once on a silent simulated host,
 * pressing the same key at each scheduled moment.
 */
#include "host/live/intro_length.h"

#include "demo/driver.h"
#include "host/live/time_of_day_host.h"
#include "host/system/posix_host_services.h"
#include "machine/pc_keyboard.h"
#include "machine/simulated_host.h"

namespace fade {
namespace {

// One hour of machine time at the timer clock's rate; a longer run counts as never ending.
constexpr std::uint64_t kLongestRunCycles = 3'600 * kTimerClockHz;

}  // namespace

std::optional<std::uint64_t> IntroLength(const Options& options, MachineConfig config) {
  if (options.key_at_cycles.empty()) return std::nullopt;
  SimulatedHost quiet;
  PosixHostServices computer;
  // The time of day comes from the options if they set one, else from this computer's local time.
  TimeOfDayHost host(quiet, options.time_of_day.value_or(computer.LocalTime()));
  // Keys are read from the emulated keyboard, where the scheduled presses land.
  config.standard_input = HandleDevice::kConsole;
  config.time_limit_cycles = kLongestRunCycles;
  Machine machine(config, host, CostModel(options.speed));
  host.Follow(machine.clock);
  for (const std::uint64_t at : options.key_at_cycles) {
    machine.clock.Schedule(at, EventPriority::kKeyArrival,
                           [&machine] { machine.keyboard.Press(PhysicalKey{0x39}); });
  }
  try {
    RunIntro(machine);
  } catch (const MachineTimeLimitExceeded&) {
    return std::nullopt;
  }
  // The clock's cycle count when the intro returns is its length.
  return machine.clock.now_cycles();
}

}  // namespace fade
