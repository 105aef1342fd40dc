#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "host/captions/caption_tracker.h"
#include "machine/host_interfaces.h"
#include "machine/picture_change.h"

namespace fade {

// Tells `say` each of `texts` (and the title's flip-book, `flip_book`) as it becomes readable on
// the screen, with the moment, then passes the refresh on: the page's live region as the run is
// shown, or its transcript of a run computed ahead. A screen like the last one is not looked at
// again.
class PageCaptions final : public FrameSink {
 public:
  using Say = std::function<void(const std::string& text, std::uint64_t at_cycles)>;
  PageCaptions(std::span<const std::string> texts, std::span<const std::string> flip_book,
               FrameSink& next, Say say)
      : tracker_(texts, flip_book), next_(next), say_(std::move(say)) {}
  HostAnswer OnRefresh(const DisplayAdapter& display, std::uint64_t now_cycles) override;

 private:
  CaptionTracker tracker_;
  FrameSink& next_;
  Say say_;
  PictureChangeWatch change_;
};

}  // namespace fade
