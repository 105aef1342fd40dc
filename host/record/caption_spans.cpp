/*
 * Cuts the timeline at every distinct cue start and end. For each interval between neighbouring
 * cuts, it collects the text of each cue covering that interval whole, ordered by start; the
 * stable sort keeps cues that start together in input order. Intervals that no cue covers are
 * dropped.
 */
#include "host/record/caption_spans.h"

#include <algorithm>

namespace fade {

std::vector<CaptionSpan> NonOverlappingSpans(std::span<const Cue> cues) {
  std::vector<std::uint64_t> bounds;
  for (const Cue& cue : cues) {
    bounds.push_back(cue.start_cycles);
    bounds.push_back(cue.end_cycles);
  }
  std::ranges::sort(bounds);
  // Duplicate bounds would make empty intervals, so they are removed.
  bounds.erase(std::unique(bounds.begin(), bounds.end()), bounds.end());
  std::vector<const Cue*> by_start;
  for (const Cue& cue : cues) by_start.push_back(&cue);
  std::ranges::stable_sort(by_start, {}, &Cue::start_cycles);
  std::vector<CaptionSpan> spans;
  for (std::size_t i = 0; i + 1 < bounds.size(); ++i) {
    CaptionSpan span{bounds[i], bounds[i + 1], {}};
    for (const Cue* cue : by_start) {
      if (cue->start_cycles <= span.start_cycles && cue->end_cycles >= span.end_cycles) {
        span.lines.push_back(cue->text);
      }
    }
    if (!span.lines.empty()) spans.push_back(std::move(span));
  }
  return spans;
}

}  // namespace fade
