#pragma once

#include <functional>
#include <string>
#include <vector>

#include "console/console.h"
#include "testing/simulated_host.h"

namespace fade::testing {

// A simulated PC with the console on it.
struct Harness {
  explicit Harness(MachineConfig config = {}, CostModel costs = CostModel{})
      : pc(std::move(config), costs), con(pc.machine) {}

  // Starts the program, runs `body` as its driver, then ends it normally.
  ExitStatus Run(const std::function<void()>& body) {
    return con.lifecycle.Run([&] {
      body();
      EndProgram();
    });
  }

  DisplayAdapter& display() { return pc.machine.display; }

  SimulatedPc pc;
  Console con;
};

// The characters of a screen row (1-based), trailing blanks kept.
inline std::string RowText(const DisplayAdapter& display, int row) {
  std::string text;
  for (int column = 0; column < display.columns(); ++column) {
    text += static_cast<char>(
        display.At(static_cast<std::uint8_t>(row - 1), static_cast<std::uint8_t>(column))
            .character);
  }
  return text;
}

// The cell at a 1-based row and column.
inline const Cell& CellAt(const DisplayAdapter& display, int row, int column) {
  return display.At(static_cast<std::uint8_t>(row - 1), static_cast<std::uint8_t>(column - 1));
}

inline bool ScreenIsBlank(const DisplayAdapter& display) {
  return display.blank();
}

// Collects every picture that stays unchanged for a whole sampling period: the screens the
// intro pauses on. A pause of the intro is far longer than the period and its drawing steps far
// shorter, so each pause yields exactly one shot.
class StableScreens {
 public:
  struct Shot : ScreenSnapshot {
    std::uint8_t foreground = 0;  // the console's current colour, when a screen is watched
  };

  explicit StableScreens(Machine& machine, const Screen* screen = nullptr,
                         std::uint64_t period_cycles = 1000)
      : machine_(machine), screen_(screen), period_(period_cycles) {
    Schedule();
  }
  ~StableScreens() { machine_.clock.Cancel(event_); }
  StableScreens(const StableScreens&) = delete;
  StableScreens& operator=(const StableScreens&) = delete;

  const std::vector<Shot>& shots() const { return shots_; }
  // The shots that show anything at all.
  std::vector<Shot> NonBlank() const {
    std::vector<Shot> result;
    for (const Shot& shot : shots_) {
      if (!shot.Blank()) result.push_back(shot);
    }
    return result;
  }

 private:
  void Schedule() {
    event_ = machine_.clock.Schedule(machine_.clock.now_cycles() + period_,
                                     EventPriority::kDisplayRefresh, [this] { Sample(); });
  }
  void Sample() {
    const DisplayAdapter& display = machine_.display;
    const std::uint64_t generation = display.generation();
    if (generation == previous_ && generation != captured_) {
      captured_ = generation;
      Shot shot{ScreenSnapshot::Of(display, machine_.clock.now_cycles())};
      if (screen_) shot.foreground = screen_->state().foreground;
      shots_.push_back(std::move(shot));
    }
    previous_ = generation;
    Schedule();
  }

  Machine& machine_;
  const Screen* screen_;
  std::uint64_t period_;
  MachineClock::EventId event_ = 0;
  std::uint64_t previous_ = UINT64_MAX;
  std::uint64_t captured_ = UINT64_MAX;
  std::vector<Shot> shots_;
};

}  // namespace fade::testing
