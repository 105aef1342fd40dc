#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "host/front_end/audio_clock.h"
#include "host/front_end/sound_device.h"
#include "host/system/real_time.h"
#include "machine/display_adapter.h"
#include "machine/keyboard.h"
#include "sound/sound_sink.h"

namespace fade {

// What paces a run: a sound device, else real time; neither for a run made as fast as it is
// computed.
struct RunClock {
  RealTimeClock* real_time = nullptr;
  AudioClock* audio = nullptr;
};

// How a run came to its end.
enum class RunEnd {
  kByItself,  // the intro ran to its end
  kByHost,    // this computer ended it: a closed window, a termination signal
};

// One way of showing the intro on this computer: what it shows, the keys it delivers and its
// wish to end, its clock and sound, and what it does with the final screen.
class FrontEnd {
 public:
  virtual ~FrontEnd() = default;

  // Shows the picture; called when it has changed. `blink_visible`: whether blinking text
  // shows its foreground at this moment.
  virtual void Show(const DisplayAdapter& display, bool blink_visible) = 0;
  // Handles what has happened on this computer since the last call; the keys typed go into
  // the machine's keyboard as physical keys.
  virtual void DeliverKeys(Keyboard& keyboard) = 0;
  // This computer wants the program to end (the window was closed, the terminal hung up).
  virtual bool wants_end() const = 0;
  // Why the program cannot go on showing the run (the display was lost), once that is so: the
  // run then ends as for wants_end(), and the program fails with this reason.
  virtual std::optional<std::string> lost() const { return std::nullopt; }
  // Returns when this computer has something for the run (a key, a close, a resize, a
  // signal) or `timeout` has passed. Used while the program can only wait for a key, so that
  // nothing is computed meanwhile.
  virtual void WaitForInput(std::chrono::milliseconds timeout) = 0;

  // Whether it shows the screen: the program's console output then goes on the screen when
  // standard output is the terminal, as on the PC.
  virtual bool shows_screen() const = 0;
  // Whether its keys are the whole keyboard, whatever standard input is (a window).
  virtual bool is_keyboard() const { return false; }
  // Whether it draws on the terminal, where lines on standard error would spoil the picture
  // until it is given back.
  virtual bool draws_on_terminal() const { return false; }

  virtual RunClock clock() = 0;
  // Where the speaker's sound is played; nothing when it is not.
  virtual SoundSink* speaker() { return nullptr; }

  // The run is over and its sound all written: plays the sound out, then does what this
  // front end does with the screen the program left.
  virtual void Finish(const DisplayAdapter& final_screen, bool blink_visible, RunEnd how) = 0;
};

// What every front end is opened with.
struct FrontEndRequest {
  bool fullscreen = false;
  // Whether the run follows real time. An unpaced run has no clock and plays no sound.
  bool paced = true;
  // Opened by `auto`: a front end that would not suit (no graphical display, no terminal)
  // declines quietly instead of failing.
  bool automatic = false;
  // The run's keys are set by its inputs (--key-at): on a raw terminal, Ctrl-C and Ctrl-\ then
  // end the program instead of reaching it as keys.
  bool keys_from_inputs = false;
  RealTimeClock* real_time = nullptr;
  // Opens the sound card for a paced run with sound; nothing when there is none (the notice
  // is given) or none is wanted.
  std::function<std::unique_ptr<SoundDevice>()> open_sound_device = [] { return nullptr; };
  // A termination signal has asked for the end.
  std::function<bool()> termination_requested = [] { return false; };
};

// Each front end's folder gives one of these. Nothing, with the reason in `error`, when it
// cannot be opened.
using FrontEndFactory = std::unique_ptr<FrontEnd> (*)(const FrontEndRequest& request,
                                                      std::string& error);

}  // namespace fade
