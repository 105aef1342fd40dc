#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <vector>

#include "console/lifecycle.h"
#include "host/run/run_value.h"
#include "host/run/start_gate.h"
#include "host/run/time_of_day_host.h"
#include "machine/machine.h"
#include "sound/sound_settings.h"
#include "sound/sound_tee.h"
#include "sound/speaker_output.h"

namespace fade {

// One run of the intro, built from its value: the machine with the run's inputs (its clock
// set to the time of day, the keys scheduled at their moments), and the chain every refresh
// goes through: the speaker's sound first, then the start gate, then the caller's receivers.
// Every run is built here: the program's, the web page's, and the one that finds a run's
// length.
class AssembledRun {
 public:
  // `computer` gives standard input and output; the time of day is the run's own.
  AssembledRun(const RunValue& value, HostServices& computer, MachineConfig config);
  AssembledRun(const AssembledRun&) = delete;
  AssembledRun& operator=(const AssembledRun&) = delete;

  Machine& machine() { return machine_; }
  const RunValue& value() const { return value_; }
  // The first sample heard: the whole run's sample nearest the start moment.
  std::uint64_t first_sample() const { return first_sample_; }

  // The speaker's sound from the start moment on goes to each of `sinks` (absent ones are
  // left out). Without any, no sound is made.
  void Hear(std::initializer_list<SoundSink*> sinks, const SoundSettings& settings = {});
  // Asked at every refresh before the start moment, where nothing else is.
  void EndWhen(std::function<bool()> end_requested);

  // Runs the intro from machine time 0 to its end; `receivers` get every refresh from the
  // start moment on.
  ExitStatus Play(FrameSink& receivers);
  // Plays the speaker to this moment and ends its sound there, so that every sound file is
  // whole; also after a failure. Once.
  void FinishSound();

  // The space bar pressed at `at_cycles`, a moment still to come, as a run with that moment
  // among its inputs presses it (a viewer's key, say).
  void PressKeyAt(std::uint64_t at_cycles);
  // With no key of its own, the run has the key pressed at the prompt's first poll, as one
  // started past the prompt has, whatever its start moment. For computing a whole run.
  void PressAtThePrompt();

  // The moments the space bar was pressed at: the inputs', the viewer's, and the one pressed
  // at the prompt for a run with no key of its own.
  const std::vector<std::uint64_t>& pressed_at_cycles() const { return pressed_at_cycles_; }
  // When the program first waited for a key: the key prompt's first poll that found none.
  std::optional<std::uint64_t> first_wait_at_cycles() const { return first_wait_at_cycles_; }

 private:
  void OnWaitForKey();

  RunValue value_;
  TimeOfDayHost clock_host_;
  Machine machine_;
  std::uint64_t first_sample_;
  std::vector<std::uint64_t> pressed_at_cycles_;
  // With no key among the inputs, the key is pressed at the first wait for one before this.
  std::uint64_t press_at_wait_before_cycles_ = 0;
  std::optional<std::uint64_t> first_wait_at_cycles_;
  std::function<bool()> end_requested_ = [] { return false; };
  StartGate gate_;
  SoundTee sinks_{};
  std::optional<SoundFrom> from_start_;
  std::optional<SpeakerOutput> speaker_;
  std::optional<SoundBeforePicture> sound_first_;
  bool sound_finished_ = false;
};

}  // namespace fade
