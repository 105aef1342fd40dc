#include "host/record/caption_hold.h"

#include <algorithm>

#include "host/record/caption_spans.h"

namespace fade {

void CaptionHold::Pass(const std::vector<std::string>& started, const std::vector<Cue>& ended,
                       bool any_shown, std::uint64_t now_cycles, VideoFile& video) {
  // A text is shown at most once at a time: an ended cue is the shown one of its text.
  for (const Cue& cue : ended) {
    std::erase_if(shown_, [&](const Cue& shown) { return shown.text == cue.text; });
    ended_.push_back(cue);
  }
  for (const std::string& text : started) shown_.push_back(Cue{text, now_cycles, 0});
  if (!any_shown) {
    if (holding_) WriteUntil(now_cycles, video);
    holding_ = false;
    return;
  }
  if (holding_ && now_cycles - held_since_cycles_ < kLongestCaptionHoldCycles) return;
  if (holding_) WriteUntil(now_cycles, video);
  video.Hold();
  holding_ = true;
  held_since_cycles_ = now_cycles;
}

void CaptionHold::WriteUntil(std::uint64_t cut_cycles, VideoFile& video) {
  std::vector<Cue> cues = ended_;
  for (Cue cue : shown_) {
    cue.end_cycles = cut_cycles;
    cues.push_back(std::move(cue));
  }
  // The spans of the whole cues, so that lines keep the order they began in; what was written
  // at an earlier cut is left out.
  for (CaptionSpan& span : NonOverlappingSpans(cues)) {
    span.start_cycles = std::max(span.start_cycles, written_until_cycles_);
    if (span.end_cycles <= span.start_cycles) continue;
    video.WriteCaption(span.start_cycles, span.end_cycles, span.lines);
  }
  ended_.clear();
  written_until_cycles_ = cut_cycles;
  video.Release();
}

}  // namespace fade
