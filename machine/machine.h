#pragma once

#include <cstdint>

#include "machine/clock.h"
#include "machine/cost_model.h"
#include "machine/display_adapter.h"
#include "machine/dos.h"
#include "machine/end_request.h"
#include "machine/host_interfaces.h"
#include "machine/interrupts.h"
#include "machine/keyboard.h"
#include "machine/machine_config.h"
#include "machine/programmable_timer.h"

namespace fade {

// Addresses of the system's own interrupt routines.
inline constexpr FarPointer kSystemTimerRoutine{0xF000, 0xFEA5};
inline constexpr FarPointer kSystemKeyboardRoutine{0xF000, 0xE987};

struct Coprocessor {
  bool present = true;  // as the equipment word reports it
  bool self_test_passes = true;
};

// The whole PC, wired in one place: one clock, the devices that run on it, and the
// operating system above them.
class Machine {
 public:
  Machine(const MachineConfig& config, HostServices& host, CostModel costs = CostModel{});
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  // Charges work of the given kind to the clock, `count` times.
  void Charge(Work work, std::uint64_t count = 1) { clock.Advance(costs.Of(work) * count); }

  // Where the picture goes at every display refresh (nothing by default).
  void SetFrameSink(FrameSink* sink) { frame_sink_ = sink ? sink : &null_sink_; }

  // Ticks the system's own timer routine has counted (its time of day).
  std::uint64_t system_tick_count() const { return system_tick_count_; }

  CostModel costs;
  MachineClock clock;
  EndRequest end_request;
  InterruptVectors vectors;
  ProgrammableTimer timer;
  DisplayAdapter display;
  Keyboard keyboard;
  Dos dos;
  Coprocessor coprocessor;

 private:
  void ScheduleRefresh();

  NullFrameSink null_sink_;
  FrameSink* frame_sink_ = &null_sink_;
  std::uint64_t system_tick_count_ = 0;
  // Refreshes are counted from an epoch so that a rate that does not divide the clock evenly
  // still keeps its exact average; the epoch moves when the rate changes.
  std::uint64_t refresh_epoch_cycles_ = 0;
  std::uint64_t refresh_count_ = 0;
  unsigned refresh_hz_ = 0;
};

}  // namespace fade
