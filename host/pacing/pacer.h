#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>

#include "host/front_end/front_end.h"
#include "machine/display_adapter.h"
#include "machine/host_interfaces.h"
#include "machine/keyboard.h"
#include "machine/machine.h"
#include "machine/picture_change.h"

namespace fade {

// Machine time as real time since the start of the machine, rounded down.
std::chrono::nanoseconds MachineTimeToReal(std::uint64_t cycles);

// How far real time may run ahead of the machine before the pace gives the lost time up: a
// stall this long (the process stopped and resumed, a host too busy) is not raced through.
inline constexpr std::chrono::milliseconds kLongestCatchUp{250};

// While the program can only wait for a key, real-time pacing waits this long for one (or any
// other event of this computer) at a time, then makes up the refreshes it let pass at once.
inline constexpr std::chrono::milliseconds kIdleWait{200};

// How long a sound device may go without coming for samples before it counts as stopped. Time
// this process spent stopped does not count.
inline constexpr std::chrono::milliseconds kAudioStallTimeout{500};

// Ties the machine to this computer at every display refresh: shows the frame when it changed,
// handles the host's events, then waits.
//
// With a sound device, the device is the clock: the machine runs ahead of what it has played
// only by the sound queue, and sleeps on the device in between; each frame is shown when the
// device plays the sound of its moment. Should the device stop, or without one, real time is
// the clock: deadlines are absolute (the first refresh's real time plus machine time), so a
// late wake-up is made up at the next refresh and nothing drifts over a run. Only after a stall
// longer than kLongestCatchUp do the deadlines move on, so the intro resumes at its pace.
//
// A closed window or a termination signal is answered from here: the program is asked to end
// through its normal termination, which then runs without waiting.
class Pacer final : public FrameSink {
 public:
  // The front end's clock paces the run: without real time the machine runs as fast as it is
  // computed (and a sound device is not used); without a sound device real time is the clock.
  // `first_sample`: the run's sample that the device plays first (a run shown from a later
  // moment than its start).
  Pacer(
      FrontEnd& front_end, Machine& machine,
      std::function<bool()> end_requested = [] { return false; }, std::uint64_t first_sample = 0);

  HostAnswer OnRefresh(const DisplayAdapter& display, std::uint64_t now_cycles) override;

  // After the run's last sound has been written: lets the device play it out while showing the
  // frames still waiting for their moment, then shows the last of them.
  void Finish();

  // Whether the host ended the program before it ended by itself.
  bool ended_by_host() const { return ended_by_host_; }
  // Whether a sound device was the clock and then stopped coming for samples.
  bool audio_stalled() const { return audio_stalled_; }

 private:
  struct WaitingFrame {
    std::uint64_t at_samples;
    DisplayAdapter display;
    bool blink_visible;
  };

  void Present(const DisplayAdapter& display, bool blink_visible);
  // Shows the newest waiting frame whose moment has been reached, dropping older ones.
  void PresentFramesUpTo(std::uint64_t samples);
  void FollowAudio();
  void FollowRealTime(std::uint64_t now_cycles, bool idle);
  // Whether the program can only wait for a key from this computer: no key is on its way from
  // the machine's own schedule, and nothing on the screen changes by itself.
  bool WaitingForAPerson(const DisplayAdapter& display) const;
  // Waits for this computer's input, a while at a time, handing its keys over, while `holds()`;
  // a wish to end stops the wait, and the run ends.
  void WaitForInputWhile(const std::function<bool()>& holds);
  // Unpaced and waiting for a person: machine time stands still until this computer has
  // something for the run.
  void WaitForAPerson();
  // Pause was pressed: the machine, its sound and its pace stand still until the next key.
  void StandStillWhilePaused();
  // Waits for the device's next call; false when it has stopped calling.
  bool WaitForDevice(std::uint64_t seen_calls);

  FrontEnd& front_end_;
  Machine& machine_;
  RealTimeClock* real_time_;
  std::function<bool()> end_requested_;
  AudioClock* audio_;
  std::uint64_t first_sample_;
  bool audio_stalled_ = false;
  std::deque<WaitingFrame> waiting_frames_;
  bool started_ = false;
  std::chrono::nanoseconds origin_{};  // real time at machine time 0
  PictureChangeWatch shown_;           // the picture last shown, or waiting to be
  bool ended_by_host_ = false;
};

}  // namespace fade
