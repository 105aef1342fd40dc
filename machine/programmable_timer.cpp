/*
 * Drives channel 0's periodic interrupt through the machine clock's event queue and records
 * changes to channel 2's tone and to the speaker gate. Each speaker change is appended to the
 * timeline and then passed to the listener, if one is set.
 */
#include "machine/programmable_timer.h"

namespace fade {

ProgrammableTimer::ProgrammableTimer(MachineClock& clock, InterruptVectors& vectors)
    : clock_(clock), vectors_(vectors) {
  ScheduleNextTick();
}

void ProgrammableTimer::SetTickPeriod(std::uint32_t cycles) {
  // A period of 0 falls back to the standard 65,536 cycles.
  tick_period_cycles_ = cycles == 0 ? kStandardTickPeriodCycles : cycles;
  // Cancelling first leaves a single pending tick, and the next tick comes a full new period from
  // now.
  clock_.Cancel(tick_event_);
  ScheduleNextTick();
}

void ProgrammableTimer::ScheduleNextTick() {
  tick_event_ = clock_.Schedule(clock_.now_cycles() + tick_period_cycles_,
                                EventPriority::kTimerTick, [this] { OnTick(); });
}

void ProgrammableTimer::OnTick() {
  ScheduleNextTick();
  if (tick_masked_) return;
  ++ticks_delivered_;
  vectors_.Raise(vectors::kTimer);
}

void ProgrammableTimer::ProgramToneChannel() {
  tone_divisor_ = 0;
  RecordSpeaker();
}

void ProgrammableTimer::SetToneDivisor(std::uint16_t divisor) {
  // Every reload is kept, also one that repeats the divisor: the timeline shows each write.
  tone_divisor_ = divisor == 0 ? 65'536u : divisor;
  RecordSpeaker();
}

void ProgrammableTimer::SetSpeakerEnabled(bool enabled) {
  // Writing the same enable again adds no timeline entry.
  if (enabled == speaker_enabled_) return;
  speaker_enabled_ = enabled;
  RecordSpeaker();
}

void ProgrammableTimer::RecordSpeaker() {
  const SpeakerChange change{clock_.now_cycles(), speaker_enabled_, tone_divisor_};
  timeline_.push_back(change);
  if (listener_) listener_(change);
}

}  // namespace fade
