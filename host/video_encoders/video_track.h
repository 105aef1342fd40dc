#pragma once

#include <cstdint>
#include <memory>

#include "host/video_encoders/media_file.h"
#include "host/video_file/video_file.h"

namespace fade {

// The pictures of a run as the video stream of a recording.
class VideoTrack {
 public:
  virtual ~VideoTrack() = default;
  // A display refresh at `at_cycles` shows `picture`.
  virtual void OnRefresh(std::uint64_t at_cycles, PictureSource& picture) = 0;
  // The run ended at `end_cycles`: the last picture lasts until then.
  virtual void Finish(std::uint64_t end_cycles) = 0;
};

using VideoTrackMaker = std::unique_ptr<VideoTrack> (*)(MediaFile& file, int width, int height);

// The lossless master's video: FFV1, a frame at every refresh stamped at its machine time.
std::unique_ptr<VideoTrack> MakeEveryRefreshVideo(MediaFile& file, int width, int height);

// The shared video: H.264 High, yuv420p, 60 frames a second, each the last refresh finished
// by its time.
std::unique_ptr<VideoTrack> MakeSteadyRateVideo(MediaFile& file, int width, int height);

}  // namespace fade
