/*
 * A front end with no picture. When standard input is a terminal, a keys-only TerminalDisplay
 * supplies its keys, its wish to end and its waiting. Without one, waiting is a plain sleep on the
 * real-time clock. The sound card is opened at creation, serves as clock and speaker, and is
 * played out at Finish.
 */
#include "host/headless/headless_front_end.h"

#include <unistd.h>

#include "host/front_end/front_end_sound.h"
#include "host/terminal/terminal_display.h"

namespace fade {
namespace {

class HeadlessFrontEnd final : public FrontEnd {
 public:
  HeadlessFrontEnd(const FrontEndRequest& request, std::unique_ptr<TerminalDisplay> keys,
                   FrontEndSound sound)
      : request_(request), keys_(std::move(keys)), sound_(std::move(sound)) {}

  void Show(const DisplayAdapter&, bool) override {}
  void DeliverKeys(Keyboard& keyboard) override {
    if (keys_) keys_->DeliverKeys(keyboard);
  }
  // With no terminal, nothing here ever asks for the end.
  bool wants_end() const override { return keys_ && keys_->close_requested(); }
  void WaitForInput(std::chrono::milliseconds timeout) override {
    if (keys_) {
      keys_->WaitForInput(timeout);
    } else {
      // With no input to wake on, this sleeps the whole timeout, so request_.real_time must be
      // set.
      request_.real_time->SleepUntil(request_.real_time->Now() + timeout);
    }
  }
  bool shows_screen() const override { return false; }
  RunClock clock() override { return sound_.clock(); }
  SoundSink* speaker() override { return sound_.speaker(); }

  // The sound is played out before the terminal is given back.
  void Finish(const DisplayAdapter&, bool, RunEnd) override {
    sound_.PlayOutAndClose();
    if (keys_) keys_->Finish(nullptr);
  }

 private:
  FrontEndRequest request_;
  std::unique_ptr<TerminalDisplay> keys_;
  FrontEndSound sound_;
};

}  // namespace

std::unique_ptr<FrontEnd> OpenHeadlessFrontEnd(const FrontEndRequest& request, std::string&) {
  FrontEndSound sound(request);
  sound.Open();
  std::unique_ptr<TerminalDisplay> keys;
  if (::isatty(STDIN_FILENO)) {
    // A terminal for input: its keys, raw, through the same decoding. Should that fail, the
    // run goes on without them.
    std::string ignored;
    keys = TerminalDisplay::Open(TerminalSession::Use::kKeysOnly, ColourDepth::kPalette256,
                                 *request.real_time, ignored);
    // With keys from --key-at, the interrupt keys end the program instead of reaching the machine.
    if (keys && request.keys_from_inputs) keys->EndOnInterruptKeys();
  }
  // This opener never fails and leaves `error` untouched, so the last entry tried by auto always
  // opens.
  return std::make_unique<HeadlessFrontEnd>(request, std::move(keys), std::move(sound));
}

}  // namespace fade
