#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "host/captions/caption_tracker.h"

namespace fade {

// Captions that do not overlap, for tracks that show one sample at a time: the span from each
// cue's start or end to the next, with the lines of every cue shown in it, in the order they
// began. Spans where nothing is shown are left out.
struct CaptionSpan {
  std::uint64_t start_cycles = 0;
  std::uint64_t end_cycles = 0;
  std::vector<std::string> lines;
  friend bool operator==(const CaptionSpan&, const CaptionSpan&) = default;
};
std::vector<CaptionSpan> NonOverlappingSpans(std::span<const Cue> cues);

}  // namespace fade
