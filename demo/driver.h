#pragma once

#include <array>
#include <string_view>

#include "console/console.h"
#include "console/lifecycle.h"
#include "demo/fade_module.h"
#include "machine/machine.h"

namespace fade {

struct ScriptStep {
  std::string_view name;
  void (*run)(Console& con, FadeModule& module);
};

// The intro's script, steps 1 to 11 in order; the last one ends the program.
extern const std::array<ScriptStep, 11> kScript;

// Runs the whole script once. Does not return.
[[noreturn]] void RunDriver(Console& con);

// Starts the console on the machine, runs the intro once and terminates.
ExitStatus RunIntro(Machine& machine);

}  // namespace fade
