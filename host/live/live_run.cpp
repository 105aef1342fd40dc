#include "host/live/live_run.h"

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "demo/shown_texts.h"
#include "host/live/front_ends.h"
#include "host/pacing/pacer.h"
#include "host/record/output_path.h"
#include "host/record/progress_line.h"
#include "host/record/recorder.h"
#include "host/record/stills.h"
#include "host/record/video_file_module.h"
#include "host/run/assembled_run.h"
#include "host/run/intro_length.h"
#include "host/run/time_of_day_host.h"
#include "host/run_options/run_options.h"
#include "host/sound/sdl_audio_output.h"
#include "host/sound/wav_file.h"
#include "host/system/fatal_signals.h"
#include "host/system/posix_host_services.h"
#include "host/system/real_time.h"
#include "host/system/resumptions.h"
#include "host/system/terminal_text.h"
#include "host/system/termination_signals.h"
#include "machine/blink.h"
#include "machine/machine.h"

namespace fade {
namespace {

// Exit code when a file cannot be written, as for a mistake on the command line.
constexpr int kWriteFailedExitCode = 2;
// Exit code when standard input ended in an error rather than its end.
constexpr int kInputFailedExitCode = 1;
// Exit code when a file asked for was not made: the run ended before the still's moment.
constexpr int kOutputMissedExitCode = 1;
// Exit code when the run can no longer be shown (the display was lost).
constexpr int kFrontEndLostExitCode = 1;

void ReportWriteFailure(const std::string& path, const std::string& reason) {
  std::fprintf(stderr, "fade: cannot write %s: %s\n", TerminalSafe(path).c_str(),
               TerminalSafe(reason).c_str());
}

// The sound card, for a paced run with sound; a notice when there is none.
std::unique_ptr<SoundDevice> OpenSoundCard() {
  std::string error;
  auto audio = SdlAudioOutput::Open(error);
  if (!audio) {
    std::fprintf(stderr, "fade: no sound device (%s); playing without sound\n",
                 TerminalSafe(error).c_str());
  }
  return audio;
}

// A termination request leaves standard output non-blocking; it gets its flags back however the
// run ends, after the terminal has been given back.
struct OutputFlagsGuard {
  OutputFlagsGuard() = default;
  OutputFlagsGuard(const OutputFlagsGuard&) = delete;
  OutputFlagsGuard& operator=(const OutputFlagsGuard&) = delete;
  ~OutputFlagsGuard() { RestoreStandardOutputFlags(); }
};

// Every file the run may write, the stills' two each.
std::vector<Output> OutputsOf(const Options& options) {
  std::vector<Output> outputs;
  if (options.wav_path) outputs.push_back({"--wav", *options.wav_path, OutputKind::kStream});
  if (options.record_path) outputs.push_back({"--record", *options.record_path});
  if (options.captions_path) outputs.push_back({"--captions", *options.captions_path});
  if (options.screenshot_path) {
    const StillPaths still = StillPathsFor(*options.screenshot_path);
    outputs.push_back({"--screenshot", still.own});
    outputs.push_back({"--screenshot", still.enlarged});
  }
  return outputs;
}

// The run the options ask for; `now` is this computer's time of day, for a run that sets none.
RunValue RunValueOf(const Options& options, TimeOfDay now) {
  RunValue value;
  value.inputs.time_of_day = options.time_of_day.value_or(now);
  value.inputs.key_at_cycles = options.key_at_cycles;
  value.start_at_cycles = options.start_at_cycles;
  value.speed = options.speed;
  value.paced = options.paced;
  return value;
}

// This computer's machine, with console output on the emulated screen when one is shown and
// the output is the terminal, as on the PC; otherwise to the real standard output.
MachineConfig MachineConfigFor(const FrontEnd& front_end) {
  MachineConfig config = HostMachineConfig();
  config.console_on_screen = front_end.shows_screen() && ::isatty(STDOUT_FILENO) != 0;
  // A window's keys are the keyboard's, whatever standard input is.
  if (front_end.is_keyboard()) config.standard_input = HandleDevice::kConsole;
  return config;
}

// Why the run cannot start where its value says: the moment lies past the end of the run.
std::optional<std::string> StartBeyondTheEnd(const RunValue& value) {
  if (value.start_at_cycles == 0) return std::nullopt;
  const auto length = IntroLength(value, HostMachineConfig());
  if (!length || value.start_at_cycles <= *length) return std::nullopt;
  char text[160];
  std::snprintf(text, sizeof text, "--start-at=%.2f is past the end of the intro, at %.2f s",
                MomentSeconds(value.start_at_cycles), MomentSeconds(*length));
  return std::string(text);
}

RecordRequest RecordRequestFor(const Options& options, VideoFileMaker make_video_file) {
  RecordRequest request;
  request.start_at_cycles = options.start_at_cycles;
  request.video_path = options.record_path;
  request.make_video_file = make_video_file;
  request.width = options.record_width;
  request.height = options.record_height;
  request.captions_path = options.captions_path;
  request.caption_texts = ShownTexts();
  request.caption_flip_book = TitleTexts();
  request.still_at_cycles = options.screenshot_at_cycles;
  request.still_path = options.screenshot_path;
  return request;
}

// Lines for the user on standard error, made safe for a terminal; held back while the
// terminal shows the picture.
class Notices {
 public:
  explicit Notices(bool hold) : hold_(hold) {}
  void Tell(const std::string& line) {
    if (hold_) {
      held_.push_back(line);
    } else {
      std::fprintf(stderr, "fade: %s\n", TerminalSafe(line).c_str());
    }
  }
  void Release() {
    hold_ = false;
    for (const std::string& line : std::exchange(held_, {})) Tell(line);
  }

 private:
  bool hold_;
  std::vector<std::string> held_;
};

}  // namespace

int RunLive(const Options& options) {
  CatchTerminationSignals();
  const OutputFlagsGuard output_flags;
  CountResumptions();
  // A write to a pipe nobody reads any more fails where it is made, and the run goes on; the
  // signal would end the program at once, with a terminal it reads keys from still raw.
  std::signal(SIGPIPE, SIG_IGN);
  // A file grown past the size limit fails its write with EFBIG, which is reported; the signal
  // would end the program without a word, its sound file unfinished.
  std::signal(SIGXFSZ, SIG_IGN);
  FinishOnFatalSignals();
  KeepStandardHandlesOpen();

  // Every file is checked before anything opens, and none is made or emptied until nothing
  // can refuse the run any more.
  const std::vector<Output> outputs = OutputsOf(options);
  for (const Output& output : outputs) {
    if (const auto reason = CannotWrite(output.path, output.kind)) {
      ReportWriteFailure(output.path, *reason);
      return kWriteFailedExitCode;
    }
  }
  // Two outputs in one file would leave it a corrupt mix of both.
  if (const auto shared = SharedOutput(outputs)) {
    std::fprintf(stderr, "fade: %s and %s name the same file: %s\n", shared->first.option.c_str(),
                 shared->second.option.c_str(), TerminalSafe(shared->second.path).c_str());
    return kWriteFailedExitCode;
  }

  PosixHostServices posix_host;
  posix_host.KeepTimeWhileWaitingForInput(options.paced);
  const RunValue value = RunValueOf(options, posix_host.LocalTime());
  if (const auto refusal = StartBeyondTheEnd(value)) {
    std::fprintf(stderr, "fade: %s\n", refusal->c_str());
    return kWriteFailedExitCode;
  }

  // A recording's encoders are loaded only by a run that records.
  VideoFileMaker make_video_file = nullptr;
  if (options.record_path) {
    std::string reason;
    make_video_file = LoadVideoFileModule(reason);
    if (!make_video_file) {
      ReportWriteFailure(*options.record_path, reason);
      return kWriteFailedExitCode;
    }
  }

  SteadyRealTime real_time;
  FrontEndRequest request;
  request.fullscreen = options.fullscreen;
  request.paced = options.paced;
  request.real_time = &real_time;
  if (options.paced && !options.mute) request.open_sound_device = OpenSoundCard;
  request.termination_requested = TerminationRequested;
  request.keys_from_inputs = !options.key_at_cycles.empty();
  std::string error;
  std::unique_ptr<FrontEnd> front_end = OpenFrontEnd(kFrontEnds, options.display, request, error);
  if (!front_end) {
    std::fprintf(stderr, "fade: %s\n", error.c_str());
    return 1;
  }
  // Lines for the user wait while the terminal shows the picture.
  Notices notices(front_end->draws_on_terminal());

  std::unique_ptr<WavFile> wav;
  if (options.wav_path) {
    wav = WavFile::Create(*options.wav_path, error);
    if (!wav) {
      front_end.reset();
      ReportWriteFailure(*options.wav_path, error);
      return kWriteFailedExitCode;
    }
  }

  AssembledRun run(value, posix_host, MachineConfigFor(*front_end));
  Machine& machine = run.machine();
  run.EndWhen(TerminationRequested);

  Pacer pacer(*front_end, machine, TerminationRequested, run.first_sample());
  // A recording made faster than it plays shows how far it has come, when standard error is
  // a terminal that the picture is not on.
  std::optional<ProgressLine> progress;
  if (!options.paced && options.record_path && ::isatty(STDERR_FILENO) &&
      !front_end->draws_on_terminal()) {
    progress.emplace(
        stderr, IntroLength(run.value(), MachineConfigFor(*front_end)),
        [&real_time] { return real_time.Now(); }, pacer);
  }
  std::unique_ptr<Recorder> recorder = Recorder::Create(
      RecordRequestFor(options, make_video_file), machine.keyboard,
      progress ? static_cast<FrameSink&>(*progress) : static_cast<FrameSink&>(pacer),
      [&notices](const std::string& line) { notices.Tell(line); }, error);
  if (!recorder) {
    front_end.reset();
    std::fprintf(stderr, "fade: %s\n", TerminalSafe(error).c_str());
    return kWriteFailedExitCode;
  }
  run.Hear({wav.get(), front_end->speaker(), recorder->hears_sound() ? recorder.get() : nullptr},
           options.sound);

  ExitStatus status;
  try {
    status = run.Play(*recorder);
  } catch (...) {
    // Whatever escaped leaves complete files behind; the program's last error path reports it.
    run.FinishSound();
    std::string ignored;
    if (wav) wav->Close(ignored);
    recorder->Finish(machine.clock.now_cycles());
    throw;
  }

  // The speaker is silent by now; the sound ends there, played out before the device closes.
  run.FinishSound();
  pacer.Finish();
  // The files are complete before the front end may hold its last screen for a while.
  std::string wav_error;
  const bool wav_written = !wav || wav->Close(wav_error);
  const bool recorded = recorder->Finish(machine.clock.now_cycles());
  if (progress) progress->Finish();
  const bool ended_by_itself = !machine.end_request.made() && !TerminationRequested();
  const DisplayAdapter& screen = machine.display;
  front_end->Finish(screen, BlinkVisible(screen, machine.clock.now_cycles()),
                    ended_by_itself ? RunEnd::kByItself : RunEnd::kByHost);
  const std::optional<std::string> front_end_lost = front_end->lost();
  front_end.reset();
  // Reported once the terminal is given back, so that the lines are read.
  notices.Release();
  if (pacer.audio_stalled()) std::fputs("fade: the sound device stopped playing\n", stderr);
  if (!wav_written) ReportWriteFailure(*options.wav_path, wav_error);
  if (!wav_written || !recorded) return kWriteFailedExitCode;
  if (front_end_lost) {
    std::fprintf(stderr, "fade: %s\n", front_end_lost->c_str());
    return kFrontEndLostExitCode;
  }
  if (recorder->missed_a_still()) return kOutputMissedExitCode;
  if (posix_host.input_error()) {
    std::fprintf(stderr, "fade: cannot read standard input: %s\n",
                 TerminalSafe(*posix_host.input_error()).c_str());
    return kInputFailedExitCode;
  }
  return status.code;
}

}  // namespace fade
