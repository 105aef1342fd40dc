#include "host/web/page_captions.h"

#include "host/web/page_imports.h"
#include "machine/blink.h"
#include "machine/display_modes.h"

namespace fade {

HostAnswer PageCaptions::OnRefresh(const DisplayAdapter& display, std::uint64_t now_cycles) {
  const bool blink_visible = BlinkVisible(now_cycles, RefreshHz(display.mode().number));
  // As the recording does: only a new generation of the screen, or blinking cells that flipped,
  // can change what is readable.
  const bool may_differ = !started_ || display.generation() != generation_ ||
                          (blink_visible != blink_visible_ && HasBlinkingCells(display));
  started_ = true;
  generation_ = display.generation();
  blink_visible_ = blink_visible;
  tracker_.Observe(display, blink_visible, now_cycles, may_differ);
  for (const std::string& text : tracker_.TakeStarted()) fade_page_caption(text.c_str());
  return next_.OnRefresh(display, now_cycles);
}

}  // namespace fade
