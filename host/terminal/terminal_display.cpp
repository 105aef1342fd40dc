/*
 * Connects the emulated machine to the terminal. Present captures a frame and draws it through the
 * view. DeliverKeys polls the terminal without blocking, decodes the bytes into PC keys and
 * presses them into the keyboard. WaitForInput sleeps until input arrives, a pending Esc expires
 * or the caller's timeout passes. Resize and resume flags from the session are taken both before
 * drawing and before reading keys, so a redraw follows either. Finish restores the terminal and
 * only then writes the final text screen.
 */
#include "host/terminal/terminal_display.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>

#include "host/terminal/terminal_frame.h"
#include "host/terminal/terminal_renderer.h"
#include "machine/display_modes.h"
#include "machine/pc_keyboard.h"

namespace fade {
namespace {

// Reads per Pump, so that a flood of input cannot hold the machine up.
constexpr int kMaxReadsPerPump = 8;

// Ctrl-C and Ctrl-\, the keys a cooked terminal would turn into SIGINT and SIGQUIT.
bool IsInterruptKey(PhysicalKey key) {
  // Shift is not checked, so Ctrl-Shift-C also counts; anything with Alt held stays an ordinary
  // key.
  if (!key.modifiers.ctrl || key.modifiers.alt) return false;
  return key.set1 == Set1OfPrintable('c') || key.set1 == Set1OfPrintable('\\');
}

}  // namespace

std::unique_ptr<TerminalDisplay> TerminalDisplay::Open(TerminalSession::Use use, ColourDepth depth,
                                                       RealTimeClock& clock, std::string& error,
                                                       GlyphSet glyphs) {
  auto session = TerminalSession::Open(STDIN_FILENO, STDOUT_FILENO, use, error);
  if (!session) return nullptr;
  auto front_end = std::unique_ptr<TerminalDisplay>(
      new TerminalDisplay(std::move(session), depth, glyphs, clock));
  // Only full-screen use gets a view; without one, Present draws nothing and only keys are read.
  if (use == TerminalSession::Use::kFullScreen) {
    front_end->view_.emplace(depth, front_end->session_->Size(), glyphs);
  }
  return front_end;
}

TerminalDisplay::TerminalDisplay(std::unique_ptr<TerminalSession> session, ColourDepth depth,
                                 GlyphSet glyphs, RealTimeClock& clock)
    : session_(std::move(session)), depth_(depth), glyphs_(glyphs), clock_(clock) {}

std::string TerminalDisplay::RedrawAfterSignals() {
  const bool resized = session_->TakeResized();
  const bool resumed = session_->TakeResumed();
  // Both flags are taken before the check, so a signal that came while there is no view is
  // cleared, not kept for later.
  if (!view_ || !(resized || resumed)) return {};
  return view_->Redraw(session_->Size());
}

void TerminalDisplay::Present(const DisplayAdapter& display, bool blink_visible) {
  if (!view_) return;
  std::string out = RedrawAfterSignals();
  // The redraw goes before the new frame, and both leave in one write.
  out += view_->Show(CaptureFrame(display, blink_visible));
  session_->Write(out);
}

void TerminalDisplay::ReadKeys() {
  const int fd = session_->input_fd();
  // At most 8 reads of 256 bytes, 2048 bytes in all, per call; the rest stays queued for the next
  // one.
  for (int i = 0; i < kMaxReadsPerPump && !input_ended_; ++i) {
    pollfd ready{fd, POLLIN, 0};
    const int polled = ::poll(&ready, 1, 0);
    // A zero timeout means poll never blocks; an interrupted poll is retried but still uses up one
    // of the reads.
    if (polled < 0 && errno == EINTR) continue;
    if (polled <= 0) break;
    // Ready without data: a hang-up or error ends input for good, while any other event only stops
    // this round.
    if (!(ready.revents & POLLIN)) {
      input_ended_ = (ready.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
      break;
    }
    std::array<std::uint8_t, 256> bytes{};
    const ssize_t n = ::read(fd, bytes.data(), bytes.size());
    // A read of 0 bytes is end of file and, like any other error, ends input.
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) {
      input_ended_ = true;
      break;
    }
    // Each batch is stamped with the current time, from which the decoder measures the lone-Esc
    // timeout.
    decoder_.Feed(std::span(bytes.data(), static_cast<std::size_t>(n)), clock_.Now(), keys_);
  }
  // Runs even when nothing was read, so an Esc whose time is up still comes out as the Esc key.
  decoder_.Expire(clock_.Now(), keys_);
}

void TerminalDisplay::WaitForInput(std::chrono::milliseconds timeout) {
  if (!session_->raw_input() || input_ended_) {
    clock_.SleepUntil(clock_.Now() + timeout);  // nothing to wait on here: time passes
    return;
  }
  // An Esc waiting to be taken alone ends the wait when its time is up.
  if (decoder_.waiting()) {
    // Rounded up so the wait cannot end just before expiry (12.3 ms left waits 13 ms); an already
    // expired Esc clamps to 0.
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(decoder_.expires_at() - clock_.Now());
    timeout = std::clamp(left, std::chrono::milliseconds{0}, timeout);
  }
  pollfd ready{session_->input_fd(), POLLIN, 0};
  ::poll(&ready, 1, static_cast<int>(timeout.count()));
}

void TerminalDisplay::DeliverKeys(Keyboard& keyboard) {
  // Signals are handled even when keys come from redirected input.
  session_->Write(RedrawAfterSignals());
  if (!session_->raw_input()) return;  // keys come from redirected standard input instead
  ReadKeys();
  for (const PhysicalKey key : keys_) {
    // An interrupt key is swallowed and only makes close_requested() true.
    if (end_on_interrupt_keys_ && IsInterruptKey(key)) {
      interrupted_ = true;
      continue;
    }
    keyboard.Press(key);  // a full buffer drops keys, as on the PC
  }
  keys_.clear();
}

void TerminalDisplay::Finish(const DisplayAdapter* final_screen) {
  std::string kept;
  // Only a text-mode screen that was being shown is kept.
  if (view_ && final_screen && final_screen->mode().kind == DisplayKind::kText) {
    kept = RenderFinalScreen(CaptureFrame(*final_screen, true), depth_, glyphs_);
  }
  // The terminal is restored first, so the kept rows land on its normal screen.
  session_->Restore();
  session_->Write(kept);
}

}  // namespace fade
