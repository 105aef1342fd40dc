#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "machine/clock.h"
#include "machine/interrupts.h"

namespace fade {

// Channel 0's reload at power-on: 65,536 cycles, about 18.2 ticks per second.
inline constexpr std::uint32_t kStandardTickPeriodCycles = 65'536;

// One change of what the speaker plays, at an exact machine time.
struct SpeakerChange {
  std::uint64_t at_cycles = 0;
  bool sounding = false;      // channel 2's gate and the speaker both enabled
  std::uint32_t divisor = 0;  // channel 2's reload: a square wave of 1,193,180 / divisor Hz
  friend bool operator==(const SpeakerChange&, const SpeakerChange&) = default;
};

// The interval timer with the interrupt line of channel 0, and the speaker driven by
// channel 2. Every speaker change is kept as a timeline for whoever turns it into sound.
class ProgrammableTimer {
 public:
  using SpeakerListener = std::function<void(const SpeakerChange&)>;

  ProgrammableTimer(MachineClock& clock, InterruptVectors& vectors);

  // Channel 0's reload, in cycles per tick. A new reload starts a fresh period at once.
  void SetTickPeriod(std::uint32_t cycles);
  std::uint32_t tick_period_cycles() const { return tick_period_cycles_; }
  // The interrupt controller's mask bit for the timer line; a masked tick is lost.
  void MaskTickInterrupt(bool masked) { tick_masked_ = masked; }
  bool tick_masked() const { return tick_masked_; }
  std::uint64_t ticks_delivered() const { return ticks_delivered_; }

  // Programs channel 2 for a square wave; it holds its output until a count is written.
  void ProgramToneChannel();
  // Channel 2's count: the tone's divisor (0 stands for 65,536).
  void SetToneDivisor(std::uint16_t divisor);
  // The speaker control port: channel 2's gate and the speaker enable, set together.
  void SetSpeakerEnabled(bool enabled);
  bool speaker_enabled() const { return speaker_enabled_; }
  std::uint32_t tone_divisor() const { return tone_divisor_; }

  const std::vector<SpeakerChange>& speaker_timeline() const { return timeline_; }
  void SetSpeakerListener(SpeakerListener listener) { listener_ = std::move(listener); }

 private:
  void ScheduleNextTick();
  void OnTick();
  void RecordSpeaker();

  MachineClock& clock_;
  InterruptVectors& vectors_;
  std::uint32_t tick_period_cycles_ = kStandardTickPeriodCycles;
  bool tick_masked_ = false;
  std::uint64_t ticks_delivered_ = 0;
  MachineClock::EventId tick_event_ = 0;
  std::uint32_t tone_divisor_ = 65'536;
  bool speaker_enabled_ = false;
  std::vector<SpeakerChange> timeline_;
  SpeakerListener listener_;
};

}  // namespace fade
