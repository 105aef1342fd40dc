#pragma once

#include <optional>
#include <string>

#include "machine/host_interfaces.h"
#include "machine/machine_config.h"

namespace fade {

// The real computer's side of the machine: local time, standard output and standard input.
class PosixHostServices final : public HostServices {
 public:
  PosixHostServices();

  TimeOfDay LocalTime() override;
  void WriteStandardOutput(std::span<const std::uint8_t> bytes) override;
  // Waits for input that is not there yet, also when standard input does not block. Its end,
  // a termination request or an error that reading cannot get past ends it.
  std::optional<std::uint8_t> ReadStandardInput() override;

  // Why standard input could not be read, when it ended in an error rather than its end.
  const std::optional<std::string>& input_error() const { return input_error_; }

 private:
  // A terminal on standard output never gets the program's bytes raw: they may hold anything
  // (the NO87 echo comes from the environment).
  bool output_is_terminal_;
  std::optional<std::string> input_error_;
};

// What a standard handle is connected to: a terminal is the console, a regular file a file,
// anything else (a pipe, the null device) another device.
HandleDevice ClassifyHandle(int fd);

// Opens the null device on any of standard input, output and error that is closed, before
// the program opens files of its own: one of those would otherwise take the closed handle's
// number and receive what is meant for it.
void KeepStandardHandlesOpen();

// The machine this computer presents: a colour VGA found in 80 x 25 text, the process's
// environment and the connections of its standard handles.
MachineConfig HostMachineConfig();

}  // namespace fade
