#include "host/run/assembled_run.h"

#include "demo/driver.h"
#include "machine/pc_keyboard.h"
#include "sound/sample_clock.h"

namespace fade {
namespace {

// The run's keys press the keyboard, as a window's do: standard input is not read for keys,
// so that what the run does depends on its value alone.
MachineConfig WithMachineKeyboard(MachineConfig config, const RunValue& value) {
  if (!value.inputs.key_at_cycles.empty() || value.start_at_cycles > 0) {
    config.standard_input = HandleDevice::kConsole;
  }
  return config;
}

}  // namespace

AssembledRun::AssembledRun(const RunValue& value, HostServices& computer, MachineConfig config)
    : value_(value),
      clock_host_(computer, value.inputs.time_of_day),
      machine_(WithMachineKeyboard(std::move(config), value), clock_host_, CostModel(value.speed)),
      first_sample_(CountAtRate(value.start_at_cycles, kSampleRateHz, Rounding::kNearest)),
      gate_(value.start_at_cycles, [this] { return end_requested_(); }) {
  clock_host_.Follow(machine_.clock);
  for (const std::uint64_t at : value_.inputs.key_at_cycles) PressKeyAt(at);
  if (value_.inputs.key_at_cycles.empty()) press_at_wait_before_cycles_ = value_.start_at_cycles;
  machine_.keyboard.OnWaitForKey([this] { OnWaitForKey(); });
  machine_.SetFrameSink(&gate_);
}

void AssembledRun::PressKeyAt(std::uint64_t at_cycles) {
  pressed_at_cycles_.push_back(at_cycles);
  machine_.clock.Schedule(at_cycles, EventPriority::kKeyArrival,
                          [this] { machine_.keyboard.Press(PhysicalKey{kSpaceBarSet1}); });
}

void AssembledRun::PressAtThePrompt() {
  if (value_.inputs.key_at_cycles.empty()) press_at_wait_before_cycles_ = UINT64_MAX;
}

void AssembledRun::OnWaitForKey() {
  const std::uint64_t now = machine_.clock.now_cycles();
  if (!first_wait_at_cycles_) first_wait_at_cycles_ = now;
  // The prompt's first poll found nothing. Pressed from the next whole cycle on, the key is
  // found by the next poll, as it would be by a run that has the key at that moment among its
  // inputs: the same run, whether started here or from the beginning.
  if (now >= press_at_wait_before_cycles_ || !pressed_at_cycles_.empty()) return;
  PressKeyAt(now + 1);
}

void AssembledRun::Hear(std::initializer_list<SoundSink*> sinks, const SoundSettings& settings) {
  sinks_ = SoundTee(sinks);
  if (sinks_.empty()) return;
  from_start_.emplace(first_sample_, sinks_);
  speaker_.emplace(machine_.timer, *from_start_, settings);
  sound_first_.emplace(*speaker_, gate_);
  machine_.SetFrameSink(&*sound_first_);
}

void AssembledRun::EndWhen(std::function<bool()> end_requested) {
  end_requested_ = std::move(end_requested);
}

ExitStatus AssembledRun::Play(FrameSink& receivers) {
  gate_.PassTo(receivers);
  return RunIntro(machine_);
}

void AssembledRun::FinishSound() {
  if (sound_finished_) return;
  sound_finished_ = true;
  if (speaker_) speaker_->Finish(machine_.clock.now_cycles());
}

}  // namespace fade
