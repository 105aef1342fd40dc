// The cost of starting a run at a moment: computing it up to there, with its sound made and
// dropped, against an unpaced run of the same inputs that shows and sounds everything up to
// the same moment.
#include <benchmark/benchmark.h>

#include "demo/driver.h"
#include "host/run/assembled_run.h"
#include "host/run_options/run_options.h"
#include "testing/simulated_host.h"

namespace fade {
namespace {

// The key at the prompt, as the golden run has it.
constexpr double kKeyAtSeconds = 10;

// Ends the run at the first refresh it is given, and counts what it hears.
class EndAtFirstRefresh final : public FrameSink, public SoundSink {
 public:
  HostAnswer OnRefresh(const DisplayAdapter&, std::uint64_t) override {
    return HostAnswer::kEndProgram;
  }
  void OnSamples(std::span<const std::int16_t> samples) override { heard_ += samples.size(); }

 private:
  std::size_t heard_ = 0;
};

// Ends the run at the first refresh at or after a moment.
class EndAt final : public FrameSink, public SoundSink {
 public:
  explicit EndAt(std::uint64_t at_cycles) : at_cycles_(at_cycles) {}
  HostAnswer OnRefresh(const DisplayAdapter&, std::uint64_t now_cycles) override {
    return now_cycles >= at_cycles_ ? HostAnswer::kEndProgram : HostAnswer::kGoOn;
  }
  void OnSamples(std::span<const std::int16_t> samples) override { heard_ += samples.size(); }

 private:
  std::uint64_t at_cycles_;
  std::size_t heard_ = 0;
};

RunValue ValueAt(double seconds) {
  RunValue value;
  value.inputs.time_of_day = TimeOfDay{12, 0, 0, 0};
  value.inputs.key_at_cycles = {*MomentCycles(kKeyAtSeconds)};
  value.paced = false;
  value.start_at_cycles = *MomentCycles(seconds);
  return value;
}

// A run started at the moment: computed to it, then ended at its first shown refresh.
void StartAt(benchmark::State& state) {
  const RunValue value = ValueAt(static_cast<double>(state.range(0)));
  for (auto _ : state) {
    SimulatedHost computer;
    AssembledRun run(value, computer, MachineConfig{});
    EndAtFirstRefresh receivers;
    run.Hear({&receivers});
    benchmark::DoNotOptimize(run.Play(receivers));
  }
}
BENCHMARK(StartAt)->Arg(5)->Arg(45)->Arg(90)->Unit(benchmark::kMillisecond);

// The same inputs run whole from their start, every refresh and sample passed on, to the moment.
void UnpacedRunTo(benchmark::State& state) {
  RunValue value = ValueAt(static_cast<double>(state.range(0)));
  const std::uint64_t until = value.start_at_cycles;
  value.start_at_cycles = 0;
  for (auto _ : state) {
    SimulatedHost computer;
    AssembledRun run(value, computer, MachineConfig{});
    EndAt receivers(until);
    run.Hear({&receivers});
    benchmark::DoNotOptimize(run.Play(receivers));
  }
}
BENCHMARK(UnpacedRunTo)->Arg(5)->Arg(45)->Arg(90)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace fade
