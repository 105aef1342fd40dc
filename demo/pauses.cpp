#include "demo/pauses.h"

namespace fade {

// The counters are single-precision variables in memory: each step adds 1, stores the sum
// and compares the stored value, so no count can be merged away.

void ShortPause(Console& con) {
  volatile float counter = 0.0f;
  do {
    counter = counter + 1.0f;
    con.processor.CountingStep();
  } while (counter != 1000.0f);
}

void TypeDelay(Console& con, FadeModule& module) {
  module.typing_counter = 1.0f;
  while (module.typing_counter <= 8000.0f) {
    module.typing_counter = module.typing_counter + 1.0f;
    con.processor.CountingStep();
  }
}

}  // namespace fade
