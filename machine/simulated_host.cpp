/*
 * Gives a simulated PC its host side: a recorder that counts refreshes and keeps one frame per new
 * screen generation, a default run time limit, and keys delivered at set machine times.
 */
#include "machine/simulated_host.h"

namespace fade {

void FrameRecorder::OnRefresh(const DisplayAdapter& display, std::uint64_t now_cycles) {
  ++refreshes_;
  // Refreshes are counted even when frames are not kept, and a generation equal to the last kept
  // one adds no frame.
  if (!keep_frames_ || display.generation() == last_generation_) return;
  last_generation_ = display.generation();
  frames_.push_back(Frame{now_cycles, display.mode().number, display.columns(),
                          std::vector<Cell>(display.cells().begin(), display.cells().end()),
                          display.colour_registers()});
}

SimulatedPc::SimulatedPc(MachineConfig config, CostModel costs)
    : machine(WithTimeLimit(std::move(config)), host, costs) {}

MachineConfig SimulatedPc::WithTimeLimit(MachineConfig config) {
  // An unset or zero limit becomes kDefaultTimeLimitCycles.
  if (!config.time_limit_cycles) config.time_limit_cycles = kDefaultTimeLimitCycles;
  return config;
}

void SimulatedPc::QueueKeyAt(std::uint64_t at_cycles, KeyWord key) {
  // The key is captured by value and pushed when the clock reaches `at_cycles`, ordered among
  // same-cycle events by its priority.
  machine.clock.Schedule(at_cycles, EventPriority::kKeyArrival,
                         [this, key] { machine.keyboard.Push(key); });
}

}  // namespace fade
