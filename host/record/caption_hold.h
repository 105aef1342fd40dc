#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/captions/caption_tracker.h"
#include "host/video_file/video_file.h"
#include "machine/clock.h"

namespace fade {

// The longest that a video file's pictures and sound wait for a caption: a caption shown
// longer (the key prompt, for as long as nobody presses a key) is written in pieces of at most
// this length, one after the other, so that the file is written as the run goes on and its
// memory stays bounded however long the wait.
inline constexpr std::uint64_t kLongestCaptionHoldCycles = 5 * kTimerClockHz;

// Passes a run's captions to its video file. A caption is known whole only when its text has
// gone, and a file's streams go in time order, so from its start the pictures and sound wait
// (the file is held), and go on once the caption has been written.
class CaptionHold {
 public:
  // At a refresh at `now_cycles`: the texts that became readable there, the cues that ended,
  // and whether any text is shown.
  void Pass(const std::vector<std::string>& started, const std::vector<Cue>& ended, bool any_shown,
            std::uint64_t now_cycles, VideoFile& video);

 private:
  // Writes what is known up to `cut_cycles` (the texts still shown, up to there) and lets the
  // pictures and sound that waited go.
  void WriteUntil(std::uint64_t cut_cycles, VideoFile& video);

  std::vector<Cue> shown_;  // started, not yet ended: their end is not known
  std::vector<Cue> ended_;
  std::uint64_t written_until_cycles_ = 0;
  std::uint64_t held_since_cycles_ = 0;
  bool holding_ = false;
};

}  // namespace fade
