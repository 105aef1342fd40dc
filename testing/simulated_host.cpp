/*
 * Supports the tests: a snapshot copies a display's mode, columns, cells and colour registers at
 * one moment, the recorder counts every refresh and keeps a snapshot only when the display's
 * generation has changed, and the simulated PC builds its machine on its own host, fills in a time
 * limit and books key presses as clock events.
 */
#include "testing/simulated_host.h"

#include <algorithm>

namespace fade {

ScreenSnapshot ScreenSnapshot::Of(const DisplayAdapter& display, std::uint64_t at_cycles) {
  return ScreenSnapshot{at_cycles, display.mode().number, display.columns(),
                        std::vector<Cell>(display.cells().begin(), display.cells().end()),
                        display.colour_registers()};
}

const Cell& ScreenSnapshot::At(int row, int column) const {
  // For 80 columns, row 2 column 1 is cell 80; at() throws std::out_of_range outside the copy.
  return cells.at(static_cast<std::size_t>((row - 1) * columns + (column - 1)));
}

std::string ScreenSnapshot::Row(int row) const {
  std::string text;
  for (int column = 1; column <= columns; ++column) {
    text += static_cast<char>(At(row, column).character);
  }
  return text;
}

bool ScreenSnapshot::Blank() const {
  const auto mode = FindDisplayMode(display_mode);
  const bool text = mode && mode->kind == DisplayKind::kText;
  return std::all_of(cells.begin(), cells.end(), [text](Cell c) { return IsBlankCell(c, text); });
}

HostAnswer FrameRecorder::OnRefresh(const DisplayAdapter& display, std::uint64_t now_cycles) {
  ++refreshes_;
  // last_generation_ starts at UINT64_MAX, so the first refresh is kept unless the generation is
  // that value.
  if (keep_frames_ && display.generation() != last_generation_) {
    last_generation_ = display.generation();
    frames_.push_back(ScreenSnapshot::Of(display, now_cycles));
  }
  return HostAnswer::kGoOn;
}

// host is declared before machine, so it is built before the machine is handed it.
SimulatedPc::SimulatedPc(MachineConfig config, CostModel costs)
    : machine(WithTimeLimit(std::move(config)), host, costs) {}

MachineConfig SimulatedPc::WithTimeLimit(MachineConfig config) {
  // A limit already given is kept; only an empty one gets the default.
  if (!config.time_limit_cycles) config.time_limit_cycles = kDefaultTimeLimitCycles;
  return config;
}

void SimulatedPc::QueueKeyAt(std::uint64_t at_cycles, KeyWord key) {
  // The event captures this, so the SimulatedPc must outlive the booked key.
  machine.clock.Schedule(at_cycles, EventPriority::kKeyArrival,
                         [this, key] { machine.keyboard.Push(key); });
}

}  // namespace fade
