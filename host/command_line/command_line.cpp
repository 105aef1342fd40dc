#include "host/command_line/command_line.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <optional>

#include "host/live/front_ends.h"
#include "host/system/terminal_text.h"

namespace fade {
namespace {

constexpr std::string_view kUsage =
    "Usage: fade [OPTION]...\n"
    "Plays the intro. Options choose only how this computer shows and sounds it.\n"
    "\n"
    "  --display=MODE   where to show it: auto (the default), window, terminal or none;\n"
    "                   auto takes the window when a graphical display opens, else the\n"
    "                   terminal when one is attached, else none (no picture; keys come\n"
    "                   from standard input: raw from a terminal, else one byte per poll)\n"
    "  --speed=FACTOR   a faster or slower processor: all work takes 1/FACTOR of its time,\n"
    "                   while the timer tick and the music keep their real rate\n"
    "                   (0.01 to 1000, default 1)\n"
    "  --unpaced        do not follow real time: run as fast as this computer can,\n"
    "                   without sound (a --wav file still gets all of it)\n"
    "  --fullscreen     start the window in full screen (Alt+Enter toggles it)\n"
    "  --volume=PERCENT loudness of the speaker, 0 to 100 (default 40)\n"
    "  --mute           play no sound on this computer (a --wav file is still written)\n"
    "  --speaker-filter sound like the small speaker of a PC: no deep bass, soft treble\n"
    "  --wav=FILE       also write the speaker's sound to FILE, from start to end\n"
    "                   (WAV, 48 kHz mono 16-bit)\n"
    "  --help           show this help and exit\n"
    "  --version        show the version and exit\n";

bool IsDisplayName(std::string_view text) {
  if (text == kAutomaticFrontEnd) return true;
  return std::ranges::any_of(kFrontEnds, [&](const FrontEndEntry& e) { return e.name == text; });
}

std::optional<double> ParseSpeed(std::string_view text) {
  double value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc{} || stop != end || !std::isfinite(value)) return std::nullopt;
  if (value < kMinSpeed || value > kMaxSpeed) return std::nullopt;
  return value;
}

std::optional<int> ParseVolume(std::string_view text) {
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc{} || stop != end || value < 0 || value > kMaxVolumePercent) {
    return std::nullopt;
  }
  return value;
}

CommandLine Mistake(std::string_view what, std::string_view argument) {
  CommandLine result;
  result.run = false;
  result.exit_code = kUsageExitCode;
  // The argument came from outside: shown as glyphs, never as raw control bytes.
  result.standard_error =
      "fade: " + std::string(what) + " '" + TerminalSafe(argument) + "' (try 'fade --help')\n";
  return result;
}

}  // namespace

CommandLine ParseCommandLine(std::span<const std::string_view> arguments) {
  CommandLine result;
  for (const std::string_view argument : arguments) {
    const auto equals = argument.find('=');
    const std::string_view name = argument.substr(0, equals);
    const bool has_value = equals != std::string_view::npos;
    const std::string_view value = has_value ? argument.substr(equals + 1) : std::string_view{};

    if (name == "--display" && has_value) {
      if (!IsDisplayName(value)) return Mistake("unknown display in", argument);
      result.options.display = std::string(value);
    } else if (name == "--speed" && has_value) {
      const auto speed = ParseSpeed(value);
      if (!speed) return Mistake("speed must be a number from 0.01 to 1000 in", argument);
      result.options.speed = *speed;
    } else if (name == "--volume" && has_value) {
      const auto volume = ParseVolume(value);
      if (!volume) return Mistake("volume must be a whole number from 0 to 100 in", argument);
      result.options.sound.volume_percent = *volume;
    } else if (name == "--wav" && has_value && !value.empty()) {
      result.options.wav_path = std::string(value);
    } else if (argument == "--mute") {
      result.options.mute = true;
    } else if (argument == "--speaker-filter") {
      result.options.sound.speaker_filter = true;
    } else if (argument == "--unpaced") {
      result.options.paced = false;
    } else if (argument == "--fullscreen") {
      result.options.fullscreen = true;
    } else if (argument == "--help") {
      CommandLine help;
      help.run = false;
      help.standard_output = kUsage;
      return help;
    } else if (argument == "--version") {
      CommandLine version;
      version.run = false;
      // The commit is known when the build was made from a git checkout.
      const std::string_view commit = FADE_COMMIT;
      version.standard_output = "fade " FADE_VERSION;
      if (!commit.empty()) version.standard_output += " (commit " + std::string(commit) + ")";
      version.standard_output += "\n";
      return version;
    } else if (name == "--display" || name == "--speed" || name == "--volume" || name == "--wav") {
      return Mistake("option needs a value", argument);
    } else {
      return Mistake("unknown option", argument);
    }
  }
  return result;
}

}  // namespace fade
