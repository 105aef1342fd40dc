#include "machine/clock.h"

#include <algorithm>
#include <stdexcept>
#include <tuple>

namespace fade {

void MachineClock::AdvancePastEvents(std::uint64_t target, std::uint64_t total_fraction) {
  if (limit_cycles_ && target > *limit_cycles_) throw MachineTimeLimitExceeded();
  if (target >= next_event_cycles_) FireDueEvents(target);
  now_cycles_ = target;
  now_fraction_ = static_cast<std::uint32_t>(total_fraction);
}

void MachineClock::AdvanceTo(std::uint64_t cycles) {
  if (cycles <= now_cycles_) return;
  if (limit_cycles_ && cycles > *limit_cycles_) throw MachineTimeLimitExceeded();
  if (cycles >= next_event_cycles_) FireDueEvents(cycles);
  now_cycles_ = cycles;
  now_fraction_ = 0;
}

std::uint64_t MachineClock::ChargesBeforeNextEvent(Duration cost) const {
  // An event fires when a charge's whole cycles reach its time; the limit stops a charge that
  // passes it.
  std::uint64_t bound = next_event_cycles_;
  if (limit_cycles_ && *limit_cycles_ < UINT64_MAX) bound = std::min(bound, *limit_cycles_ + 1);
  if (cost.fixed == 0 || bound <= now_cycles_) return 0;
  // Far-off bounds are cut to a span whose fixed-point value cannot overflow.
  constexpr std::uint64_t kLongestSpanCycles = std::uint64_t{1} << 31;
  const std::uint64_t span_cycles = std::min(bound - now_cycles_, kLongestSpanCycles);
  const std::uint64_t room = (span_cycles << 32) - now_fraction_;  // up to the bound, exclusive
  return (room - 1) / cost.fixed;
}

MachineClock::EventId MachineClock::Schedule(std::uint64_t at_cycles, EventPriority priority,
                                             Callback callback) {
  const EventId id = next_id_++;
  events_.push_back(Event{at_cycles, priority, id, std::move(callback)});
  next_event_cycles_ = std::min(next_event_cycles_, at_cycles);
  attention_cycles_ = std::min(attention_cycles_, at_cycles);
  return id;
}

void MachineClock::Cancel(EventId id) {
  std::erase_if(events_, [id](const Event& e) { return e.id == id; });
  RefreshNextEventTime();
}

bool MachineClock::HasScheduled(EventPriority priority) const {
  return std::any_of(events_.begin(), events_.end(),
                     [priority](const Event& e) { return e.priority == priority; });
}

void MachineClock::FireDueEvents(std::uint64_t until_cycles) {
  // An event's callback runs at the event's own time and may schedule further events, which
  // fire in this same pass when they are due. Callbacks must not charge work themselves.
  if (firing_) throw std::logic_error("machine clock advanced from inside an event");
  firing_ = true;
  // A callback may end the program by throwing; the clock must stay usable for termination.
  struct FiringGuard {
    MachineClock& clock;
    ~FiringGuard() {
      clock.firing_ = false;
      clock.RefreshNextEventTime();
    }
  } guard{*this};
  for (;;) {
    auto due = events_.end();
    for (auto it = events_.begin(); it != events_.end(); ++it) {
      if (it->at_cycles > until_cycles) continue;
      if (due == events_.end() || std::tie(it->at_cycles, it->priority, it->id) <
                                      std::tie(due->at_cycles, due->priority, due->id)) {
        due = it;
      }
    }
    if (due == events_.end()) break;
    Event event = std::move(*due);
    events_.erase(due);
    if (event.at_cycles > now_cycles_) {
      now_cycles_ = event.at_cycles;
      now_fraction_ = 0;
    }
    event.callback();
  }
}

void MachineClock::RefreshNextEventTime() {
  next_event_cycles_ = UINT64_MAX;
  for (const Event& e : events_) next_event_cycles_ = std::min(next_event_cycles_, e.at_cycles);
  attention_cycles_ = next_event_cycles_;
  if (limit_cycles_ && *limit_cycles_ < UINT64_MAX) {
    attention_cycles_ = std::min(attention_cycles_, *limit_cycles_ + 1);
  }
}

}  // namespace fade
