#include "host/live/live_run.h"

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <memory>
#include <string>

#include "demo/driver.h"
#include "host/live/front_ends.h"
#include "host/pacing/pacer.h"
#include "host/sound/sdl_audio_output.h"
#include "host/sound/sound_tee.h"
#include "host/sound/wav_file.h"
#include "host/system/posix_host_services.h"
#include "host/system/real_time.h"
#include "host/system/terminal_text.h"
#include "host/system/termination_signals.h"
#include "machine/blink.h"
#include "machine/display_modes.h"
#include "machine/machine.h"
#include "sound/speaker_output.h"

namespace fade {
namespace {

// Exit code when the sound file cannot be written, as for a mistake on the command line.
constexpr int kWavFailedExitCode = 2;

void ReportWavFailure(const std::string& path, const std::string& reason) {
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

}  // namespace

int RunLive(const Options& options) {
  CatchTerminationSignals();
  // A write to a pipe nobody reads any more fails where it is made, and the run goes on; the
  // signal would end the program at once, with a terminal it reads keys from still raw.
  std::signal(SIGPIPE, SIG_IGN);
  KeepStandardHandlesOpen();

  // The file is there before anything plays, or nothing plays.
  std::unique_ptr<WavFile> wav;
  if (options.wav_path) {
    std::string error;
    wav = WavFile::Create(*options.wav_path, error);
    if (!wav) {
      ReportWavFailure(*options.wav_path, error);
      return kWavFailedExitCode;
    }
  }

  SteadyRealTime real_time;
  FrontEndRequest request;
  request.fullscreen = options.fullscreen;
  request.paced = options.paced;
  request.real_time = &real_time;
  if (options.paced && !options.mute) request.open_sound_device = OpenSoundCard;
  request.termination_requested = TerminationRequested;
  std::string error;
  std::unique_ptr<FrontEnd> front_end = OpenFrontEnd(kFrontEnds, options.display, request, error);
  if (!front_end) {
    std::fprintf(stderr, "fade: %s\n", error.c_str());
    return 1;
  }

  PosixHostServices host;
  MachineConfig config = HostMachineConfig();
  // Console output goes on the emulated screen when one is shown and the output is the
  // terminal, as on the PC; otherwise to the real standard output.
  config.console_on_screen = front_end->shows_screen() && ::isatty(STDOUT_FILENO) != 0;
  if (front_end->is_keyboard()) config.standard_input = HandleDevice::kConsole;
  Machine machine(config, host, CostModel(options.speed));

  SoundTee sound(wav.get(), front_end->speaker());
  Pacer pacer(*front_end, machine, TerminationRequested);
  std::unique_ptr<SpeakerOutput> speaker;
  std::unique_ptr<SoundBeforePicture> sound_first;
  if (!sound.empty()) {
    speaker = std::make_unique<SpeakerOutput>(machine.timer, sound, options.sound);
    sound_first = std::make_unique<SoundBeforePicture>(*speaker, pacer);
    machine.SetFrameSink(sound_first.get());
  } else {
    machine.SetFrameSink(&pacer);
  }

  const ExitStatus status = RunIntro(machine);

  // The speaker is silent by now; the sound ends there, played out before the device closes.
  if (speaker) speaker->Finish(machine.clock.now_cycles());
  pacer.Finish();
  // The file is complete before the front end may hold its last screen for a while.
  std::string wav_error;
  const bool wav_written = !wav || wav->Close(wav_error);
  const bool ended_by_itself = !machine.end_request.made() && !TerminationRequested();
  const DisplayAdapter& screen = machine.display;
  front_end->Finish(screen,
                    BlinkVisible(machine.clock.now_cycles(), RefreshHz(screen.mode().number)),
                    ended_by_itself ? RunEnd::kByItself : RunEnd::kByHost);
  front_end.reset();
  // Reported once the terminal is given back, so that the lines are read.
  if (pacer.audio_stalled()) std::fputs("fade: the sound device stopped playing\n", stderr);
  if (!wav_written) {
    ReportWavFailure(*options.wav_path, wav_error);
    return kWavFailedExitCode;
  }
  return status.code;
}

}  // namespace fade
