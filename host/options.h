#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "sound/sound_settings.h"

namespace fade {

// Where the picture goes and where keys come from.
enum class DisplayChoice {
  kAuto,  // the window when a graphical display opens, else the terminal, else none
  kWindow,
  kTerminal,
  kNone,  // headless: keys only from redirected standard input
};

// How the host shows the intro. None of it changes what the intro does.
struct Options {
  DisplayChoice display = DisplayChoice::kAuto;
  double speed = 1.0;  // divides the cost of all work; the tick and the refresh keep their rate
  bool paced = true;   // machine time follows real time
  bool fullscreen = false;
  SoundSettings sound{};                // loudness and tone, for the sound card and the file alike
  bool mute = false;                    // no sound card: the run plays silently, paced by real time
  std::optional<std::string> wav_path;  // where the run's sound is also written
};

// Bounds of a sensible processor speed; outside them a run is either frozen or instant.
inline constexpr double kMinSpeed = 0.01;
inline constexpr double kMaxSpeed = 1000.0;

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
