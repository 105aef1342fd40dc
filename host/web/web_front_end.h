#pragma once

#include <functional>
#include <vector>

#include "host/front_end/front_end.h"
#include "host/front_end/front_end_sound.h"
#include "machine/rasteriser.h"

namespace fade {

// One run on the page: the canvas shows the picture, keys come from the canvas (a tap on it is
// the space bar), and Web Audio plays the sound and is the clock when it started. The final
// screen stays on the canvas.
class WebFrontEnd final : public FrontEnd {
 public:
  // Each key typed goes to `on_key` instead of the machine's keyboard: the run makes it one of
  // its inputs.
  WebFrontEnd(const FrontEndRequest& request, std::function<void(PhysicalKey)> on_key);

  void Show(const DisplayAdapter& display, bool blink_visible) override;
  void DeliverKeys(Keyboard& keyboard) override;
  bool wants_end() const override { return false; }
  void WaitForInput(std::chrono::milliseconds timeout) override;
  bool shows_screen() const override { return true; }
  bool is_keyboard() const override { return true; }
  RunClock clock() override { return sound_.clock(); }
  SoundSink* speaker() override { return sound_.speaker(); }
  void Finish(const DisplayAdapter& final_screen, bool blink_visible, RunEnd how) override;

 private:
  FrontEndRequest request_;
  std::function<void(PhysicalKey)> on_key_;
  FrontEndSound sound_;
  Picture picture_;
  std::vector<std::uint8_t> rgba_;
};

}  // namespace fade
