#pragma once

#include <cstdint>

// What the page's script asks of the program while it runs (page/page_player.js): a moment to
// show, or a new run. The script calls these between two of the program's sleeps, then wakes
// it; the run being shown ends through its normal termination and the next one is assembled.
extern "C" {
// Shows the run from `seconds` of machine time (clamped to its length). Returns 0 when
// `seconds` is no moment.
int fade_seek(double seconds);
// A new run from the start, with the link's inputs or fresh ones.
void fade_restart();
}

namespace fade {

enum class PageRequest : std::uint8_t { kNone, kSeek, kRestart };

// The request waiting, if any; taking it leaves none.
PageRequest PendingRequest();
// Whether a request waits: the run shown is to be left.
inline bool LeaveAsked() {
  return PendingRequest() != PageRequest::kNone;
}
PageRequest TakeRequest(std::uint64_t& seek_cycles);

}  // namespace fade
