// The whole intro against a bare loop doing the same counting.
#include <benchmark/benchmark.h>

#include "demo/driver.h"
#include "testing/simulated_host.h"

namespace fade {
namespace {

// The key at the prompt, as the golden run has it.
constexpr std::uint64_t kKeyAtCycles = 10 * kTimerClockHz;

void WholeIntroUnpacedHeadless(benchmark::State& state) {
  for (auto _ : state) {
    SimulatedPc pc;
    pc.QueueKeyAt(kKeyAtCycles, KeyWord{' ', 0x39});
    const ExitStatus status = RunIntro(pc.machine);
    benchmark::DoNotOptimize(status);
  }
}
BENCHMARK(WholeIntroUnpacedHeadless)->Unit(benchmark::kMillisecond);

// The intro's counting as plain C++: 92 pauses of 1,000 steps, 50 of 8,000, and 1,636,800
// centring computations (44 lines x 31 passes x 1,200), all on volatile values so none is
// folded away.
void BareCountingLoop(benchmark::State& state) {
  for (auto _ : state) {
    for (int pause = 0; pause < 92; ++pause) {
      volatile float counter = 0;
      do counter = counter + 1;
      while (counter != 1000);
    }
    for (int pause = 0; pause < 50; ++pause) {
      volatile float counter = 1;
      while (counter <= 8000) counter = counter + 1;
    }
    volatile int length = 21;
    volatile int column = 0;
    for (int i = 0; i < 1'636'800; ++i) {
      column = static_cast<int>(__builtin_nearbyint(21.0 - static_cast<double>(length) / 2.0));
    }
    benchmark::DoNotOptimize(column);
  }
}
BENCHMARK(BareCountingLoop)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace fade
