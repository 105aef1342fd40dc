#include "host/terminal/terminal_front_end.h"

#include <unistd.h>

#include <cstdlib>

#include "host/terminal/terminal_colours.h"
#include "host/terminal/terminal_display.h"

namespace fade {
namespace {

constexpr std::chrono::milliseconds kDrainTimeout{500};

class TerminalFrontEnd final : public FrontEnd {
 public:
  TerminalFrontEnd(const FrontEndRequest& request, std::unique_ptr<SoundDevice> sound,
                   std::unique_ptr<TerminalDisplay> terminal)
      : request_(request), sound_(std::move(sound)), terminal_(std::move(terminal)) {}

  void Show(const DisplayAdapter& display, bool blink_visible) override {
    terminal_->Present(display, blink_visible);
  }
  void DeliverKeys(Keyboard& keyboard) override { terminal_->DeliverKeys(keyboard); }
  bool wants_end() const override { return terminal_->close_requested(); }
  void WaitForInput(std::chrono::milliseconds timeout) override {
    terminal_->WaitForInput(timeout);
  }
  bool shows_screen() const override { return true; }
  RunClock clock() override {
    return RunClock{request_.paced ? request_.real_time : nullptr, sound_.get()};
  }
  SoundSink* speaker() override { return sound_.get(); }

  void Finish(const DisplayAdapter& final_screen, bool, RunEnd how) override {
    if (sound_) {
      sound_->Drain(kDrainTimeout);
      sound_.reset();
    }
    // The screen the program leaves behind stays on the terminal, below it the shell.
    terminal_->Finish(how == RunEnd::kByItself ? &final_screen : nullptr);
  }

 private:
  FrontEndRequest request_;
  std::unique_ptr<SoundDevice> sound_;
  std::unique_ptr<TerminalDisplay> terminal_;
};

}  // namespace

std::unique_ptr<FrontEnd> OpenTerminalFrontEnd(const FrontEndRequest& request, std::string& error) {
  if (request.automatic && !(::isatty(STDIN_FILENO) && ::isatty(STDOUT_FILENO))) {
    error = "no terminal on standard input and output";
    return nullptr;
  }
  // The sound card first, so that a notice about it is readable before the terminal takes
  // over the screen.
  std::unique_ptr<SoundDevice> sound = request.open_sound_device();
  const char* colorterm = std::getenv("COLORTERM");
  auto terminal = TerminalDisplay::Open(
      TerminalSession::Use::kFullScreen,
      ColourDepthFor(colorterm ? std::optional<std::string_view>(colorterm) : std::nullopt),
      *request.real_time, error);
  if (!terminal) return nullptr;
  return std::make_unique<TerminalFrontEnd>(request, std::move(sound), std::move(terminal));
}

}  // namespace fade
