#include "demo/driver.h"
#include "host/posix_host_services.h"
#include "machine/machine.h"

int main() {
  fade::PosixHostServices host;
  fade::MachineConfig config = fade::HostMachineConfig();
  // Nothing shows the emulated screen yet, so console output goes to the real terminal.
  config.console_on_screen = false;
  fade::Machine machine(config, host);
  const fade::ExitStatus status = fade::RunIntro(machine);
  return status.code;
}
