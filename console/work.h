#pragma once

#include <cstdint>

#include "console/run_time_error.h"
#include "machine/machine.h"

namespace fade {

// Work done by the console takes the machine's time. Should the host have asked for the end
// while it passed (its window closed, a termination signal), the program ends right after it,
// through its normal termination.
inline void DoWork(Machine& machine, Work work, std::uint64_t count = 1) {
  machine.Charge(work, count);
  if (machine.end_request.Take()) throw ProgramEnd{};
}

}  // namespace fade
