/*
 * Adapts an SdlWindow and a FrontEndSound to the FrontEnd interface: drawing, keys and input waits
 * go to the window, while the run clock and the speaker come from the sound. Sound is opened only
 * once a window exists, and is played out and closed before the window is released. A run that
 * ends by itself with the display still present keeps its final screen until a key, a close or a
 * termination request.
 */
#include "host/window/window_front_end.h"

#include <optional>
#include <string>

#include "host/front_end/front_end_sound.h"
#include "host/window/display_loss.h"
#include "host/window/sdl_window.h"

namespace fade {
namespace {

class WindowFrontEnd final : public FrontEnd {
 public:
  WindowFrontEnd(const FrontEndRequest& request, std::unique_ptr<SdlWindow> window)
      : request_(request), window_(std::move(window)), sound_(request) {
    // Opened once the window is there: a run without a display never touches the sound card.
    sound_.Open();
  }
  ~WindowFrontEnd() override {
    sound_.PlayOutAndClose();  // before the window, which shuts SDL down
    window_.reset();
  }
  WindowFrontEnd(const WindowFrontEnd&) = delete;
  WindowFrontEnd& operator=(const WindowFrontEnd&) = delete;

  void Show(const DisplayAdapter& display, bool blink_visible) override {
    window_->Present(display, blink_visible);
  }
  void DeliverKeys(Keyboard& keyboard) override { window_->DeliverKeys(keyboard); }
  // The run ends on a close request or as soon as the display connection is gone.
  bool wants_end() const override { return window_->close_requested() || DisplayLost(); }
  std::optional<std::string> lost() const override {
    if (!DisplayLost()) return std::nullopt;
    return "the connection to the display was lost";
  }
  void WaitForInput(std::chrono::milliseconds timeout) override { window_->WaitForEvent(timeout); }
  bool shows_screen() const override { return true; }
  bool is_keyboard() const override { return true; }
  RunClock clock() override { return sound_.clock(); }
  SoundSink* speaker() override { return sound_.speaker(); }

  // Sound finishes first in every case; the hold happens only for a run that ended by itself on a
  // display that is still there, so interrupted runs return at once.
  void Finish(const DisplayAdapter& final_screen, bool blink_visible, RunEnd how) override {
    sound_.PlayOutAndClose();
    if (how != RunEnd::kByItself || DisplayLost()) return;
    // The screen the program leaves behind stays, as it would on the PC, until a key.
    window_->Present(final_screen, blink_visible);
    window_->HoldUntilKeyOrClose(request_.termination_requested);
  }

 private:
  FrontEndRequest request_;
  std::unique_ptr<SdlWindow> window_;
  FrontEndSound sound_;
};

}  // namespace

// When no window opens, this returns null with `error` filled by the window, and no sound is
// opened.
std::unique_ptr<FrontEnd> OpenWindowFrontEnd(const FrontEndRequest& request, std::string& error) {
  auto window = SdlWindow::Open(request.fullscreen, request.automatic, error);
  if (!window) return nullptr;
  return std::make_unique<WindowFrontEnd>(request, std::move(window));
}

}  // namespace fade
