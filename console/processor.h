#pragma once

#include "console/work.h"
#include "machine/machine.h"

namespace fade {

// The processor running the program's own code. A counting loop tells it of each step so
// that the step's time passes on the machine clock.
class Processor {
 public:
  explicit Processor(Machine& machine) : machine_(machine) {}
  void CountingStep() { DoWork(machine_, Work::kCountingStep); }

 private:
  Machine& machine_;
};

}  // namespace fade
