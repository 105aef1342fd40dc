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
  // With time going on (a paced run), whether a byte or the end is there now; otherwise always
  // ready, the read waiting with machine time standing still.
  bool StandardInputReady() override;
  // A paced run's machine time goes on while the program waits for input, so that what is
  // shown meanwhile is shown (and recorded), and a termination request is heard.
  void KeepTimeWhileWaitingForInput(bool keep) { keep_time_ = keep; }

  // Why standard input could not be read, when it ended in an error rather than its end.
  const std::optional<std::string>& input_error() const { return input_error_; }

 private:
  // A terminal on standard output never gets the program's bytes raw: they may hold anything
  // (the NO87 echo comes from the environment).
  bool output_is_terminal_;
  bool keep_time_ = false;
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
