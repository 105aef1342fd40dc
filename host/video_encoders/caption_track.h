#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/video_encoders/media_file.h"
#include "host/video_encoders/stream_encoder.h"

namespace fade {

// The captions as the subtitle stream of a recording, in the text format (`codec`) its
// container is played with in common players. Failures throw MediaError.
class CaptionTrack {
 public:
  CaptionTrack(MediaFile& file, AVCodecID codec);

  // One caption, its lines shown together; captions come in time order and do not overlap.
  void Write(std::uint64_t start_cycles, std::uint64_t end_cycles,
             const std::vector<std::string>& lines);

 private:
  MediaFile& file_;
  StreamEncoder encoder_;
  std::vector<std::uint8_t> buffer_;
  std::int64_t last_end_ = -1;  // the last caption's end, in milliseconds
  std::string last_event_;
};

}  // namespace fade
