#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "host/captions/caption_tracker.h"
#include "machine/host_interfaces.h"
#include "machine/picture_change.h"

namespace fade {

// Hands the page each of `texts` (and the title's flip-book, `flip_book`) as it becomes readable
// on the screen, for its screen readers, then passes the refresh on. A screen like the last one is
// not looked at again.
class PageCaptions final : public FrameSink {
 public:
  PageCaptions(std::span<const std::string> texts, std::span<const std::string> flip_book,
               FrameSink& next)
      : tracker_(texts, flip_book), next_(next) {}
  HostAnswer OnRefresh(const DisplayAdapter& display, std::uint64_t now_cycles) override;

 private:
  CaptionTracker tracker_;
  FrameSink& next_;
  PictureChangeWatch change_;
};

}  // namespace fade
