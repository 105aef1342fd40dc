#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "console/music_playback.h"
#include "host/record/recorder.h"
#include "machine/cost_model.h"
#include "machine/host_interfaces.h"
#include "sound/sound_settings.h"

namespace fade {

// How the host shows the intro. None of it changes what the intro does.
struct Options {
  // The front end by name, or "auto": the first of them that suits this computer.
  std::string display = "auto";
  double speed = 1.0;  // divides the cost of all work; the tick and the refresh keep their rate
  bool paced = true;   // machine time follows real time
  bool fullscreen = false;
  SoundSettings sound{};                // loudness and tone, for the sound card and the file alike
  bool mute = false;                    // no sound card: the run plays silently, paced by real time
  std::optional<std::string> wav_path;  // where the run's sound is also written
  // The clock the program reads, set to this at machine time 0; the computer's own when absent.
  std::optional<TimeOfDay> time_of_day;
  // Machine times at which the space bar is pressed. Given any, standard input is not read
  // for keys: the keyboard is the machine's, as with a window.
  std::vector<std::uint64_t> key_at_cycles;
  // The moment of machine time the run is shown and heard from: it is computed up to there at
  // once. With no key set, a moment past the key prompt has the key pressed at the prompt.
  std::uint64_t start_at_cycles = 0;
  std::optional<std::string> record_path;  // .mkv or .mp4
  // The 4:3 size of the recording and of the enlarged stills.
  int record_width = kDefaultRecordWidth;
  int record_height = kDefaultRecordHeight;
  std::optional<std::uint64_t> screenshot_at_cycles;
  std::optional<std::string> screenshot_path;  // .png
  std::optional<std::string> captions_path;    // .vtt
};

// Bounds of a sensible processor speed; outside them a run is either frozen or instant. The
// slowest keeps a look at the music or the keyboard shorter than a timer tick (less than 1,193
// of its 2,048 cycles), so a foreground wait still ends on the tick its music is nearly done.
inline constexpr double kMinSpeed = 0.02;
inline constexpr double kMaxSpeed = 1000.0;

static_assert(static_cast<double>(kReferenceCostNs[static_cast<std::size_t>(Work::kMusicPoll)]) *
                      1e-9 * static_cast<double>(kTimerClockHz) / kMinSpeed <
                  static_cast<double>(kMusicTickPeriodCycles),
              "at the slowest speed a look at the music must cost less than a tick");

}  // namespace fade
