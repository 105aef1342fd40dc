/*
 * Measures how long the intro runs on its own. An unpaced copy of the run, with no computer behind
 * it, plays to its end, and is stopped at any wait for a key when no key is on its way. The result
 * is the end cycle, or nothing when the run would wait for a person or passes the time limit.
 */
#include "host/run/intro_length.h"

#include "host/run/assembled_run.h"
#include "host/run/no_computer.h"

namespace fade {
namespace {

// Ends the run where it could only wait for a person: no key is on its way.
class EndAtAWaitForAPerson final : public FrameSink {
 public:
  explicit EndAtAWaitForAPerson(Machine& machine) : machine_(machine) {}
  HostAnswer OnRefresh(const DisplayAdapter&, std::uint64_t) override {
    // The run goes on while the program is not waiting, or while a key press is still scheduled to
    // arrive.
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
  config.time_limit_cycles = kLongestComputedRunCycles;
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
