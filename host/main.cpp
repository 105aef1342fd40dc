/*
 * Entry point that reads the arguments after the program name and writes any help, version or
 * error text the parse produced. It then either stops with the parse's exit code or plays the
 * intro live with the parsed options. The whole run is wrapped in RunWithLastErrorPath.
 */
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

#include "host/command_line/command_line.h"
#include "host/live/live_run.h"
#include "host/system/last_error_path.h"

namespace {

int Run(int argc, char** argv) {
  // argv[0], the program name, is skipped, so with argc 1 the vector is empty.
  const std::vector<std::string_view> arguments(argv + 1, argv + argc);
  const fade::CommandLine command_line = fade::ParseCommandLine(arguments);
  std::fputs(command_line.standard_output.c_str(), stdout);
  // Help or version that did not reach the disk is a failure, not a silent success.
  if (std::fflush(stdout) != 0) {
    std::fprintf(stderr, "fade: cannot write standard output: %s\n", std::strerror(errno));
    return 1;
  }
  std::fputs(command_line.standard_error.c_str(), stderr);
  if (!command_line.run) return command_line.exit_code;
  return fade::RunLive(command_line.options);
}

}  // namespace

int main(int argc, char** argv) {
  return fade::RunWithLastErrorPath([&] { return Run(argc, argv); });
}
