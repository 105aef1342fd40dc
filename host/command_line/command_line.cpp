/*
 * Turns the program's arguments into a CommandLine. That is either options to run with, or, with
 * run set to false, text for standard output or standard error. Each argument is split at its
 * first '=' into a name and a value and handled in one pass. The first mistake returns at once
 * through Mistake, and --help and --version return at once too. After the pass, the screenshot's
 * file and moment are checked together and against --start-at.
 */
#include "host/command_line/command_line.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <optional>

#include "host/command_line/option_values.h"
#include "host/live/front_ends.h"
#include "host/system/terminal_text.h"
#include "host/video_file/container.h"

namespace fade {
namespace {

// The text that --help puts on standard output.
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
    "                   (0.02 to 1000, default 1)\n"
    "  --unpaced        do not follow real time: run as fast as this computer can,\n"
    "                   without sound (a --wav file still gets all of it)\n"
    "  --fullscreen     start the window in full screen (Alt+Enter toggles it)\n"
    "  --volume=PERCENT loudness of the speaker, 0 to 100 (default 40)\n"
    "  --mute           play no sound on this computer (a --wav file is still written)\n"
    "  --speaker-filter sound like the small speaker of a PC: no deep bass, soft treble\n"
    "  --wav=FILE       also write the speaker's sound to FILE, from start to end\n"
    "                   (WAV, 48 kHz mono 16-bit)\n"
    "  --time-of-day=HH:MM:SS[.cc]\n"
    "                   the time the program's clock shows at the start (it decides the\n"
    "                   title's colour); the computer's own time by default\n"
    "  --key-at=SECONDS the space bar is pressed at this moment of the intro's own time\n"
    "                   (may be given more than once); standard input is then not read\n"
    "                   for keys\n"
    "  --start-at=SECONDS\n"
    "                   show and sound the intro from this moment of its own time on,\n"
    "                   computed up to it at once; with no --key-at, a moment past the\n"
    "                   key prompt has the key pressed at the prompt; standard input is\n"
    "                   then not read for keys. --wav and --record start there too\n"
    "  --record=FILE    also record the run as a video with its sound and captions:\n"
    "                   FILE.mkv is the lossless master (FFV1, a frame at every refresh,\n"
    "                   FLAC), FILE.mp4 is for sharing (H.264, 60 frames a second, AAC)\n"
    "  --record-size=WxH\n"
    "                   the recording's 4:3 size, even, from 64x48 to 3840x2880\n"
    "                   (default 1440x1080)\n"
    "  --screenshot=FILE.png\n"
    "                   save the picture shown at the moment --screenshot-at gives as\n"
    "                   FILE.png (the mode's own pixels) and FILE-4x3.png (enlarged to the\n"
    "                   recording's size); Print Screen saves fade-001.png and\n"
    "                   fade-001-4x3.png, and so on\n"
    "  --screenshot-at=SECONDS\n"
    "                   the moment of the intro's own time that --screenshot saves\n"
    "  --captions=FILE.vtt\n"
    "                   write the texts as they become readable, as WebVTT captions\n"
    "  --help           show this help and exit\n"
    "  --version        show the version and exit\n";

bool IsDisplayName(std::string_view text) {
  if (text == kAutomaticFrontEnd) return true;
  // The automatic choice is accepted besides every name listed in kFrontEnds.
  return std::ranges::any_of(kFrontEnds, [&](const FrontEndEntry& e) { return e.name == text; });
}

std::optional<double> ParseSpeed(std::string_view text) {
  double value = 0;
  const char* end = text.data() + text.size();
  // from_chars must consume the whole text: "1e3" gives 1000, while "1x", a leading space or a
  // leading '+' is refused.
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  // Infinity and NaN, which from_chars can read, are refused before the range test.
  if (error != std::errc{} || stop != end || !std::isfinite(value)) return std::nullopt;
  if (value < kMinSpeed || value > kMaxSpeed) return std::nullopt;
  return value;
}

std::optional<int> ParseVolume(std::string_view text) {
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  // A value too big for int fails with an error, and "50%" fails on the unread sign. "-5" parses
  // but falls below 0.
  if (error != std::errc{} || stop != end || value < 0 || value > kMaxVolumePercent) {
    return std::nullopt;
  }
  return value;
}

// Every mistake stops the run with the usage exit code and one line on standard error.
CommandLine Mistake(std::string_view what, std::string_view argument) {
  CommandLine result;
  result.run = false;
  result.exit_code = kUsageExitCode;
  // The argument came from outside: shown as glyphs, never as raw control bytes.
  result.standard_error =
      "fade: " + std::string(what) + " '" + TerminalSafe(argument) + "' (try 'fade --help')\n";
  return result;
}

// Options that name one file or one moment of it: given twice, one of the two would be lost.
constexpr std::array<std::string_view, 5> kOnceOnlyOptions = {"--wav", "--record", "--captions",
                                                              "--screenshot", "--screenshot-at"};

}  // namespace

CommandLine ParseCommandLine(std::span<const std::string_view> arguments) {
  CommandLine result;
  // One flag per entry of kOnceOnlyOptions, set when its name is first seen.
  std::array<bool, kOnceOnlyOptions.size()> given{};
  for (const std::string_view argument : arguments) {
    // Only the first '=' splits, so "--wav=a=b.wav" names the file "a=b.wav". An argument without
    // '=' is all name and has no value.
    const auto equals = argument.find('=');
    const std::string_view name = argument.substr(0, equals);
    const bool has_value = equals != std::string_view::npos;
    const std::string_view value = has_value ? argument.substr(equals + 1) : std::string_view{};
    // The count goes by name alone, so a second "--wav" is refused even when the first had no
    // value, before either value is looked at.
    for (std::size_t i = 0; i < kOnceOnlyOptions.size(); ++i) {
      if (name != kOnceOnlyOptions[i]) continue;
      if (given[i]) return Mistake("only one of each output may be given, not again", argument);
      given[i] = true;
    }

    if (name == "--display" && has_value) {
      if (!IsDisplayName(value)) return Mistake("unknown display in", argument);
      // The value is copied into a std::string, since the view points into the caller's arguments.
      result.options.display = std::string(value);
    } else if (name == "--speed" && has_value) {
      const auto speed = ParseSpeed(value);
      if (!speed) return Mistake("speed must be a number from 0.02 to 1000 in", argument);
      result.options.speed = *speed;
    } else if (name == "--volume" && has_value) {
      const auto volume = ParseVolume(value);
      if (!volume) return Mistake("volume must be a whole number from 0 to 100 in", argument);
      result.options.sound.volume_percent = *volume;
    } else if (name == "--wav" && has_value && !value.empty()) {
      result.options.wav_path = std::string(value);
    } else if (name == "--time-of-day" && has_value) {
      const auto time = ParseTimeOfDay(value);
      if (!time) return Mistake("time of day must be HH:MM:SS or HH:MM:SS.cc in", argument);
      result.options.time_of_day = *time;
    } else if (name == "--key-at" && has_value) {
      const auto moment = ParseMoment(value);
      if (!moment) return Mistake("a moment must be a number of seconds from 0 in", argument);
      // Each --key-at adds one more moment in the order given; they are neither sorted nor merged
      // here.
      result.options.key_at_cycles.push_back(*moment);
    } else if (name == "--start-at" && has_value) {
      const auto moment = ParseMoment(value);
      if (!moment) return Mistake("a moment must be a number of seconds from 0 in", argument);
      // A later --start-at replaces an earlier one, since it is not among the once-only options.
      result.options.start_at_cycles = *moment;
    } else if (name == "--record" && has_value && !value.empty()) {
      if (!ContainerOf(value)) return Mistake("a recording must be .mkv or .mp4 in", argument);
      result.options.record_path = std::string(value);
    } else if (name == "--record-size" && has_value) {
      const auto size = ParseFrameSize(value);
      if (!size) return Mistake("size must be 4:3, even, from 64x48 to 3840x2880 in", argument);
      result.options.record_width = size->width;
      result.options.record_height = size->height;
    } else if (name == "--screenshot" && has_value && !value.empty()) {
      if (!HasExtension(value, ".png")) return Mistake("a screenshot must be .png in", argument);
      result.options.screenshot_path = std::string(value);
    } else if (name == "--screenshot-at" && has_value) {
      const auto moment = ParseMoment(value);
      if (!moment) return Mistake("a moment must be a number of seconds from 0 in", argument);
      result.options.screenshot_at_cycles = *moment;
    } else if (name == "--captions" && has_value && !value.empty()) {
      if (!HasExtension(value, ".vtt")) return Mistake("captions must be .vtt in", argument);
      result.options.captions_path = std::string(value);
    } else if (argument == "--mute") {
      result.options.mute = true;
    } else if (argument == "--speaker-filter") {
      result.options.sound.speaker_filter = true;
    } else if (argument == "--unpaced") {
      result.options.paced = false;
    } else if (argument == "--fullscreen") {
      result.options.fullscreen = true;
    } else if (argument == "--help") {
      // --help answers at once, so arguments after it go unchecked, while a mistake before it has
      // already returned. "--bogus --help" is an error, and "--help --bogus" prints the help.
      CommandLine help;
      help.run = false;
      help.standard_output = kUsage;
      return help;
    } else if (argument == "--version") {
      CommandLine version;
      version.run = false;
      // The commit is known when the build was made from a git checkout.
      const std::string_view commit = FADE_COMMIT;
      // FADE_VERSION is joined to the literal at compile time, so it must be a string literal.
      // FADE_COMMIT may be empty.
      version.standard_output = "fade " FADE_VERSION;
      if (!commit.empty()) version.standard_output += " (commit " + std::string(commit) + ")";
      version.standard_output += "\n";
      return version;
    } else if (name == "--display" || name == "--speed" || name == "--volume" || name == "--wav" ||
               name == "--time-of-day" || name == "--key-at" || name == "--start-at" ||
               name == "--record" || name == "--record-size" || name == "--screenshot" ||
               name == "--screenshot-at" || name == "--captions") {
      // Reached by a value option given without '=', such as "--speed", or by a path option with
      // an empty value, such as "--record=".
      return Mistake("option needs a value", argument);
    } else {
      // Anything else, including a bare word without "--", is unknown.
      return Mistake("unknown option", argument);
    }
  }
  // A still needs both its moment and its file.
  if (result.options.screenshot_at_cycles.has_value() !=
      result.options.screenshot_path.has_value()) {
    // Exactly one of the two was given, and the message names the one present.
    return Mistake("a screenshot needs both --screenshot=FILE.png and --screenshot-at=SECONDS, not",
                   result.options.screenshot_path ? "--screenshot" : "--screenshot-at");
  }
  // What is not shown cannot be saved.
  if (result.options.screenshot_at_cycles &&
      *result.options.screenshot_at_cycles < result.options.start_at_cycles) {
    // Equal moments pass: a screenshot may be taken at the very moment the run starts showing.
    return Mistake("a screenshot's moment lies before --start-at in", "--screenshot-at");
  }
  return result;
}

}  // namespace fade
