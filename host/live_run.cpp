#include "host/live_run.h"

#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "console/run_time_error.h"
#include "demo/driver.h"
#include "host/display_choice.h"
#include "host/front_end.h"
#include "host/pacer.h"
#include "host/posix_host_services.h"
#include "host/real_time.h"
#include "host/sound/sdl_audio_output.h"
#include "host/sound/sound_tee.h"
#include "host/sound/wav_file.h"
#include "host/terminal/terminal_colours.h"
#include "host/terminal/terminal_front_end.h"
#include "host/terminal_text.h"
#include "host/termination_signals.h"
#include "host/window/sdl_window.h"
#include "machine/blink.h"
#include "machine/display_modes.h"
#include "machine/machine.h"

namespace fade {
namespace {

// Exit code when the sound file cannot be written, as for a mistake on the command line.
constexpr int kWavFailedExitCode = 2;
// Longer than the ring and the device's buffer together.
constexpr std::chrono::milliseconds kDrainTimeout{500};

void ReportWavFailure(const std::string& path, const std::string& reason) {
  std::fprintf(stderr, "fade: cannot write %s: %s\n", TerminalSafe(path).c_str(),
               TerminalSafe(reason).c_str());
}

}  // namespace

int RunLive(const Options& options) {
  CatchTerminationSignals();
  // A write to a pipe nobody reads any more fails where it is made, and the run goes on; the
  // signal would end the program at once, with a terminal it reads keys from still raw.
  std::signal(SIGPIPE, SIG_IGN);
  KeepStandardHandlesOpen();
  const bool stdin_is_terminal = ::isatty(STDIN_FILENO) != 0;
  const bool stdout_is_terminal = ::isatty(STDOUT_FILENO) != 0;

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

  std::unique_ptr<SdlWindow> window;
  std::string window_error;
  const auto open_window = [&] {
    window = SdlWindow::Open(options.fullscreen, window_error);
    return window != nullptr;
  };
  HostDisplay display =
      ResolveDisplay(options.display, open_window, stdin_is_terminal, stdout_is_terminal);
  if (display == HostDisplay::kWindow && !window && !open_window()) {
    std::fprintf(stderr, "fade: cannot open a window: %s\n", TerminalSafe(window_error).c_str());
    return 1;
  }

  // The sound card plays only a paced run. Opened before the terminal takes over the screen,
  // so that its notice is readable; destroyed before the window, which ends SDL.
  std::unique_ptr<SdlAudioOutput> audio;
  if (options.paced && !options.mute) {
    std::string error;
    audio = SdlAudioOutput::Open(error);
    if (!audio) {
      std::fprintf(stderr, "fade: no sound device (%s); playing without sound\n",
                   TerminalSafe(error).c_str());
    }
  }

  SteadyRealTime real_time;
  std::unique_ptr<TerminalFrontEnd> terminal;
  if (display == HostDisplay::kTerminal) {
    std::string error;
    const char* colorterm = std::getenv("COLORTERM");
    terminal = TerminalFrontEnd::Open(
        TerminalSession::Use::kFullScreen,
        ColourDepthFor(colorterm ? std::optional<std::string_view>(colorterm) : std::nullopt),
        real_time, error);
    if (!terminal) {
      std::fprintf(stderr, "fade: cannot show the intro in the terminal: %s\n",
                   TerminalSafe(error).c_str());
      return 1;
    }
  } else if (display == HostDisplay::kNone && stdin_is_terminal) {
    // Headless with a terminal for input: its keys, raw, through the same decoding. Should
    // that fail, the run goes on without them.
    std::string error;
    terminal = TerminalFrontEnd::Open(TerminalSession::Use::kKeysOnly, ColourDepth::kPalette256,
                                      real_time, error);
  }

  PosixHostServices host;
  MachineConfig config = HostMachineConfig();
  const bool shows_screen = display == HostDisplay::kWindow || display == HostDisplay::kTerminal;
  // Console output goes on the emulated screen when one is shown and the output is the
  // terminal, as on the PC; otherwise to the real standard output.
  config.console_on_screen = shows_screen && stdout_is_terminal;
  // The window is the console: its keys are the keyboard, whatever standard input is.
  if (window) config.standard_input = HandleDevice::kConsole;
  Machine machine(config, host, CostModel(options.speed));

  SoundTee sound(wav.get(), audio.get());
  if (!sound.empty()) machine.SetSoundSink(&sound, options.sound);

  NullPresenter no_picture;
  NullKeySource no_keys;
  FramePresenter& presenter = window     ? static_cast<FramePresenter&>(*window)
                              : terminal ? static_cast<FramePresenter&>(*terminal)
                                         : no_picture;
  KeySource& keys = window     ? static_cast<KeySource&>(*window)
                    : terminal ? static_cast<KeySource&>(*terminal)
                               : no_keys;
  Pacer pacer(presenter, keys, machine.keyboard, options.paced ? &real_time : nullptr,
              TerminationRequested, audio.get());
  machine.SetFrameSink(&pacer);

  ExitStatus status;
  try {
    status = RunIntro(machine);
  } catch (const ProgramEnd&) {
    // Ended by the host before start-up had set up termination: nothing to undo yet.
  }
  // The speaker is silent by now; the sound ends there, played out before the device closes.
  machine.FinishSound();
  pacer.Finish();
  if (audio) {
    audio->Drain(kDrainTimeout);
    audio.reset();
  }
  const bool ended_by_itself = !pacer.ended_by_host() && !TerminationRequested();
  if (terminal) {
    // The screen the program leaves behind stays on the terminal, below it the shell.
    terminal->Finish(ended_by_itself ? &machine.display : nullptr);
  }
  if (pacer.audio_stalled()) std::fputs("fade: the sound device stopped playing\n", stderr);
  if (wav) {
    std::string error;
    if (!wav->Close(error)) {
      ReportWavFailure(*options.wav_path, error);
      return kWavFailedExitCode;
    }
  }
  if (window && ended_by_itself) {
    // The screen the program leaves behind stays, as it would on the PC, until a key.
    const DisplayAdapter& screen = machine.display;
    window->Present(screen,
                    BlinkVisible(machine.clock.now_cycles(), RefreshHz(screen.mode().number)));
    window->HoldUntilKeyOrClose(TerminationRequested);
  }
  return status.code;
}

}  // namespace fade
