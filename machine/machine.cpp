/*
 * Builds the devices around one clock, points the timer and keyboard vectors at system addresses,
 * and starts the display refresh, an event that schedules its own successor.
 */
#include "machine/machine.h"

namespace fade {

Machine::Machine(const MachineConfig& config, HostServices& host, CostModel cost_model)
    : costs(cost_model),
      timer(clock, vectors),
      display(config.display),
      keyboard(config.model_byte, config.enhanced_keyboard),
      dos(config, host, display, keyboard, clock, costs, end_request),
      coprocessor{config.coprocessor_present, config.coprocessor_self_test_passes} {
  clock.SetTimeLimit(config.time_limit_cycles);
  vectors.Set(vectors::kTimer, kSystemTimerRoutine);
  vectors.Set(vectors::kKeyboard, kSystemKeyboardRoutine);
  vectors.Bind(kSystemTimerRoutine, [this] { ++system_tick_count_; });
  refresh_hz_ = RefreshHz(display.mode().number);
  ScheduleRefresh();
}

void Machine::ScheduleRefresh() {
  const unsigned hz = RefreshHz(display.mode().number);
  // A changed mode rate restarts counting from now, so the first refresh at the new rate comes one
  // period later.
  if (hz != refresh_hz_) {
    refresh_hz_ = hz;
    refresh_epoch_cycles_ = clock.now_cycles();
    refresh_count_ = 0;
  }
  ++refresh_count_;
  const std::uint64_t at = refresh_epoch_cycles_ + CyclesAtCount(refresh_count_, refresh_hz_);
  clock.Schedule(at, EventPriority::kDisplayRefresh, [this] {
    // Scheduling the next refresh first keeps the chain going whatever the sink answers.
    ScheduleRefresh();
    if (frame_sink_->OnRefresh(display, clock.now_cycles()) == HostAnswer::kEndProgram) {
      end_request.Make();
    }
  });
}

}  // namespace fade
