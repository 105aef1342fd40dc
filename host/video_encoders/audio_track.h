#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "host/video_encoders/media_file.h"
#include "host/video_encoders/media_handles.h"
#include "host/video_encoders/stream_encoder.h"

namespace fade {

// The encoding of a recording's sound.
struct SoundFormat {
  AVCodecID codec = AV_CODEC_ID_NONE;
  AVSampleFormat sample_format = AV_SAMPLE_FMT_NONE;
  std::int64_t bits_per_second = 0;  // none: lossless, every sample as it was made
  int profile = FF_PROFILE_UNKNOWN;
};

// The run's sound as the audio stream of a recording, 48 kHz mono, in its container's format:
// losslessly, every sample the WAV file gets, or at a bit rate. Failures throw MediaError.
class AudioTrack {
 public:
  AudioTrack(MediaFile& file, const SoundFormat& format);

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
