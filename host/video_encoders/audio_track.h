#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "host/video_encoders/media_file.h"
#include "host/video_encoders/media_handles.h"
#include "host/video_encoders/stream_encoder.h"

namespace fade {

// The run's sound as the audio stream of a recording: in the master FLAC, every sample the WAV
// file gets; in the shared file AAC-LC. 48 kHz mono either way. Failures throw MediaError.
class AudioTrack {
 public:
  AudioTrack(MediaFile& file, Container container);

  // The next samples, in order from machine time 0.
  void Add(std::span<const std::int16_t> samples);
  // The sound has ended: its last samples, then the encoder's end.
  void Finish();

 private:
  void EncodeFrame(std::span<const std::int16_t> samples);

  MediaFile& file_;
  StreamEncoder encoder_;
  FramePtr frame_;
  std::size_t frame_samples_ = 0;
  std::vector<std::int16_t> waiting_;
  std::int64_t samples_sent_ = 0;
};

}  // namespace fade
