#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <vector>

namespace fade {

// The PC's timer input: every duration in the machine is counted in these cycles.
inline constexpr std::uint64_t kTimerClockHz = 1'193'180;

// The one conversion between machine time and any other rate (samples, refreshes, blink
// phases, nanoseconds): how many periods of `rate_hz` have passed at a moment, cycles x rate /
// clock, rounded down or to the nearest. Split by whole seconds so that no product overflows
// however long the run.
enum class Rounding : std::uint8_t { kDown, kNearest };
constexpr std::uint64_t CountAtRate(std::uint64_t cycles, std::uint64_t rate_hz,
                                    Rounding rounding = Rounding::kDown) {
  const std::uint64_t half = rounding == Rounding::kNearest ? kTimerClockHz / 2 : 0;
  return cycles / kTimerClockHz * rate_hz +
         (cycles % kTimerClockHz * rate_hz + half) / kTimerClockHz;
}
// The other way: the machine time at which the `count`-th period of `rate_hz` falls, rounded
// down.
constexpr std::uint64_t CyclesAtCount(std::uint64_t count, std::uint64_t rate_hz) {
  return count / rate_hz * kTimerClockHz + count % rate_hz * kTimerClockHz / rate_hz;
}

// A cost or a stretch of time in timer-clock cycles, with 32 fractional bits so that work
// costing a fraction of a cycle adds up exactly, without drift.
struct Duration {
  std::uint64_t fixed = 0;  // cycles << 32

  static constexpr Duration Cycles(std::uint64_t cycles) { return Duration{cycles << 32}; }
  constexpr std::uint64_t whole_cycles() const { return fixed >> 32; }
  friend constexpr Duration operator*(Duration d, std::uint64_t n) { return Duration{d.fixed * n}; }
  friend constexpr bool operator==(Duration, Duration) = default;
};

enum class EventPriority : std::uint8_t {
  kTimerTick = 0,
  kKeyArrival = 1,
  kDisplayRefresh = 2,
};

// Thrown when a simulation passes its time limit: a run that would otherwise wait forever.
class MachineTimeLimitExceeded : public std::runtime_error {
 public:
  MachineTimeLimitExceeded() : std::runtime_error("machine time limit exceeded") {}
};

// The machine's single clock. Work advances it; events (timer ticks, display refreshes, keys
// arriving in a simulation) fire in order of (time, priority, insertion) as it passes them.
class MachineClock {
 public:
  using EventId = std::uint64_t;
  using Callback = std::function<void()>;

  std::uint64_t now_cycles() const { return now_cycles_; }

  // Charges work to the clock. Events due within the span fire at their own times.
  void Advance(Duration cost) {
    const std::uint64_t total_fraction = std::uint64_t{now_fraction_} + (cost.fixed & 0xFFFF'FFFFu);
    const std::uint64_t target = now_cycles_ + cost.whole_cycles() + (total_fraction >> 32);
    // Most work passes no event and no limit: only time moves.
    if (target >= attention_cycles_) return AdvancePastEvents(target, total_fraction);
    now_cycles_ = target;
    now_fraction_ = static_cast<std::uint32_t>(total_fraction);
  }
  // Lets time pass until the given cycle (nothing happens if it is already past).
  void AdvanceTo(std::uint64_t cycles);

  void SetTimeLimit(std::optional<std::uint64_t> limit_cycles) {
    limit_cycles_ = limit_cycles;
    RefreshNextEventTime();
  }

  // How many charges of `cost` in a row end before the next event is due (and within the
  // time limit): while no event fires, nothing but time changes, so a loop of such charges
  // can be charged at once.
  std::uint64_t ChargesBeforeNextEvent(Duration cost) const;

  EventId Schedule(std::uint64_t at_cycles, EventPriority priority, Callback callback);
  void Cancel(EventId id);
  // Whether any event of this kind is waiting to fire.
  bool HasScheduled(EventPriority priority) const;

 private:
  struct Event {
    std::uint64_t at_cycles;
    EventPriority priority;
    EventId id;
    Callback callback;
  };

  void AdvancePastEvents(std::uint64_t target, std::uint64_t total_fraction);
  void FireDueEvents(std::uint64_t until_cycles);
  void RefreshNextEventTime();

  std::uint64_t now_cycles_ = 0;
  std::uint32_t now_fraction_ = 0;
  EventId next_id_ = 1;
  std::vector<Event> events_;
  std::uint64_t next_event_cycles_ = UINT64_MAX;
  // The first cycle at which a charge needs more than adding: the next event or past the limit.
  std::uint64_t attention_cycles_ = UINT64_MAX;
  bool firing_ = false;
  std::optional<std::uint64_t> limit_cycles_;
};

}  // namespace fade
