#pragma once

#include <cstdint>
#include <vector>

#include "machine/host_interfaces.h"

namespace fade {

// What makes one run of the intro differ from another. Two runs of equal inputs show the same
// pictures and play the same samples at the same machine times.
struct RunInputs {
  TimeOfDay time_of_day{};                   // the program's clock at machine time 0
  std::vector<std::uint64_t> key_at_cycles;  // machine times at which the space bar is pressed
};

// One run: its inputs, the moment it is shown from, and how it is played.
struct RunValue {
  RunInputs inputs;
  // Nothing is shown or heard before this moment: the run is computed up to it at once. With
  // no key among the inputs, a run that starts past the key prompt has the key pressed at the
  // prompt's first poll, as by a viewer who pressed at once.
  std::uint64_t start_at_cycles = 0;
  double speed = 1.0;  // divides the cost of all work; the tick and the refresh keep their rate
  bool paced = true;   // machine time follows real time from the start moment on
};

}  // namespace fade
