#pragma once

#include <cstdint>
#include <optional>

#include "machine/host_interfaces.h"

namespace fade {

// The run's options a link to the page may give, as the command line's --time-of-day and
// --key-at: ?time-of-day=HH:MM:SS.hh fixes the time of day at the start, and ?key-at=SECONDS
// presses the space bar at that moment of machine time.
struct LinkParameters {
  std::optional<TimeOfDay> time_of_day;
  std::optional<std::uint64_t> key_at_cycles;
  // #t=SECONDS or #t=M:SS, as a media fragment gives a moment: where the run is shown from.
  std::optional<std::uint64_t> start_at_cycles;
};

// Reads them from the page's link, checked as the command line checks them. One that is not
// valid is left out, with a note in the page's status line: a link is no reason to refuse to
// play.
LinkParameters ReadLinkParameters();

}  // namespace fade
