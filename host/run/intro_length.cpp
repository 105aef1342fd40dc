#include "host/run/intro_length.h"

#include "host/run/assembled_run.h"
#include "machine/clock.h"

namespace fade {
namespace {

constexpr std::uint64_t kLongestRunCycles = 3'600 * kTimerClockHz;

// A computer with nothing to read and nowhere to write: the run is only computed.
class NoComputer final : public HostServices {
 public:
  TimeOfDay LocalTime() override { return {}; }
  void WriteStandardOutput(std::span<const std::uint8_t>) override {}
  std::optional<std::uint8_t> ReadStandardInput() override { return std::nullopt; }
};

// Ends the run where it could only wait for a person: no key is on its way.
class EndAtAWaitForAPerson final : public FrameSink {
 public:
  explicit EndAtAWaitForAPerson(Machine& machine) : machine_(machine) {}
  HostAnswer OnRefresh(const DisplayAdapter&, std::uint64_t) override {
    if (!machine_.keyboard.waiting_for_key() ||
        machine_.clock.HasScheduled(EventPriority::kKeyArrival)) {
      return HostAnswer::kGoOn;
    }
    waits_ = true;
    return HostAnswer::kEndProgram;
  }
  bool waits() const { return waits_; }

 private:
  Machine& machine_;
  bool waits_ = false;
};

}  // namespace

std::optional<std::uint64_t> IntroLength(const RunValue& value, MachineConfig config) {
  NoComputer computer;
  RunValue computed = value;
  computed.paced = false;
  config.time_limit_cycles = kLongestRunCycles;
  AssembledRun run(computed, computer, config);
  EndAtAWaitForAPerson receivers(run.machine());
  try {
    run.Play(receivers);
  } catch (const MachineTimeLimitExceeded&) {
    return std::nullopt;
  }
  if (receivers.waits()) return std::nullopt;
  return run.machine().clock.now_cycles();
}

}  // namespace fade
