#pragma once

#include <span>
#include <string>
#include <string_view>

#include "host/live/options.h"

namespace fade {

// Exit code for a command line that cannot be understood.
inline constexpr int kUsageExitCode = 2;

// The result of reading the command line: run with these options, or stop at once with a
// message and an exit code (help, version, or a mistake).
struct CommandLine {
  bool run = true;
  Options options{};
  int exit_code = 0;
  std::string standard_output;
  std::string standard_error;
};

// Reads the arguments after the program name.
CommandLine ParseCommandLine(std::span<const std::string_view> arguments);

}  // namespace fade
