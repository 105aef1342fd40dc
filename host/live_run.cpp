#include "host/live_run.h"

#include <unistd.h>

#include <cstdio>

#include "console/run_time_error.h"
#include "demo/driver.h"
#include "host/display_choice.h"
#include "host/front_end.h"
#include "host/pacer.h"
#include "host/posix_host_services.h"
#include "host/real_time.h"
#include "host/termination_signals.h"
#include "machine/machine.h"

namespace fade {

int RunLive(const Options& options) {
  CatchTerminationSignals();
  const bool stdin_is_terminal = ::isatty(STDIN_FILENO) != 0;
  const bool stdout_is_terminal = ::isatty(STDOUT_FILENO) != 0;
  HostDisplay display = ResolveDisplay(
      options.display, [] { return false; }, stdin_is_terminal, stdout_is_terminal);
  if (display == HostDisplay::kWindow) {
    std::fputs("fade: no window display in this build\n", stderr);
    return 1;
  }
  if (display == HostDisplay::kTerminal) {
    if (options.display == DisplayChoice::kTerminal) {
      std::fputs("fade: the terminal display is not available yet; running without one\n", stderr);
    }
    display = HostDisplay::kNone;
  }

  PosixHostServices host;
  MachineConfig config = HostMachineConfig();
  // Nothing shows the emulated screen, so console output goes to the real standard output.
  config.console_on_screen = false;
  Machine machine(config, host, CostModel(options.speed));

  NullPresenter presenter;
  NullKeySource keys;
  SteadyRealTime real_time;
  Pacer pacer(presenter, keys, machine.keyboard, options.paced ? &real_time : nullptr,
              TerminationRequested);
  machine.SetFrameSink(&pacer);
  ExitStatus status;
  try {
    status = RunIntro(machine);
  } catch (const ProgramEnd&) {
    // Ended by the host before start-up had set up termination: nothing to undo yet.
  }
  return status.code;
}

}  // namespace fade
