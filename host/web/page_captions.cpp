/*
 * Feeds each refresh to the caption tracker, says every newly readable text at the refresh's
 * cycle, then hands the refresh to the next sink.
 */
#include "host/web/page_captions.h"

#include "machine/blink.h"

namespace fade {

HostAnswer PageCaptions::OnRefresh(const DisplayAdapter& display, std::uint64_t now_cycles) {
  const bool blink_visible = BlinkVisible(display, now_cycles);
  tracker_.Observe(display, blink_visible, now_cycles, change_.MayDiffer(display, blink_visible));
  for (const std::string& text : tracker_.TakeStarted()) say_(text, now_cycles);
  return next_.OnRefresh(display, now_cycles);
}

}  // namespace fade
