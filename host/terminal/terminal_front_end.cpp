#include "host/terminal/terminal_front_end.h"

#include <unistd.h>

#include <cstdlib>

#include "host/front_end/front_end_sound.h"
#include "host/terminal/terminal_colours.h"
#include "host/terminal/terminal_display.h"
#include "host/terminal/terminal_glyphs.h"

namespace fade {
namespace {

class TerminalFrontEnd final : public FrontEnd {
 public:
  TerminalFrontEnd(FrontEndSound sound, std::unique_ptr<TerminalDisplay> terminal)
      : sound_(std::move(sound)), terminal_(std::move(terminal)) {}

  void Show(const DisplayAdapter& display, bool blink_visible) override {
    terminal_->Present(display, blink_visible);
  }
  void DeliverKeys(Keyboard& keyboard) override { terminal_->DeliverKeys(keyboard); }
  bool wants_end() const override { return terminal_->close_requested(); }
  void WaitForInput(std::chrono::milliseconds timeout) override {
    terminal_->WaitForInput(timeout);
  }
  bool shows_screen() const override { return true; }
  bool draws_on_terminal() const override { return true; }
  RunClock clock() override { return sound_.clock(); }
  SoundSink* speaker() override { return sound_.speaker(); }

  void Finish(const DisplayAdapter& final_screen, bool, RunEnd how) override {
    sound_.PlayOutAndClose();
    // The screen the program leaves behind stays on the terminal, below it the shell.
    terminal_->Finish(how == RunEnd::kByItself ? &final_screen : nullptr);
  }

 private:
  FrontEndSound sound_;
  std::unique_ptr<TerminalDisplay> terminal_;
};

}  // namespace

std::unique_ptr<FrontEnd> OpenTerminalFrontEnd(const FrontEndRequest& request, std::string& error) {
  if (request.automatic && !(::isatty(STDIN_FILENO) && ::isatty(STDOUT_FILENO))) {
    error = "no terminal on standard input and output";
    return nullptr;
  }
  // A terminal that cannot be taken is the one error reported, before any word on sound.
  if (!::isatty(STDOUT_FILENO)) {
    error = "standard output is not a terminal";
    return nullptr;
  }
  // Without TERM, or with a terminal that only prints lines, the cursor cannot be placed.
  const char* term_variable = std::getenv("TERM");
  const std::string_view term = term_variable ? term_variable : "";
  if (term.empty() || term == "dumb") {
    error = term.empty() ? "TERM is not set, so the kind of terminal is unknown"
                         : "a dumb terminal (TERM=dumb) cannot place the cursor";
    return nullptr;
  }
  // The sound card first, so that a notice about it is readable before the terminal takes
  // over the screen.
  FrontEndSound sound(request);
  sound.Open();
  const char* colorterm = std::getenv("COLORTERM");
  auto terminal = TerminalDisplay::Open(
      TerminalSession::Use::kFullScreen,
      ColourDepthFor(colorterm ? std::optional<std::string_view>(colorterm) : std::nullopt, term),
      *request.real_time, error, GlyphSetOfLocale());
  if (!terminal) return nullptr;
  if (request.keys_from_inputs) terminal->EndOnInterruptKeys();
  return std::make_unique<TerminalFrontEnd>(std::move(sound), std::move(terminal));
}

}  // namespace fade
