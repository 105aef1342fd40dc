/*
 * Encodes the run's 16-bit mono samples into the recording's audio stream. Add gathers samples in
 * waiting_ and hands them to the encoder in frames of exactly frame_samples_, keeping the
 * remainder for the next call. Finish sends any short remainder as a last frame, then flushes the
 * encoder. One frame buffer is reused for every frame. Each frame's timestamp is the count of
 * samples sent before it, in a time base of one sample.
 */
#include "host/video_encoders/audio_track.h"

#include <algorithm>

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/frame.h>
}

#include "host/video_encoders/media_error.h"
#include "sound/sample_clock.h"

namespace fade {
namespace {

// FLAC's own choice of frame length (4,608 samples) when the encoder gives none.
constexpr int kFallbackFrameSamples = 4'608;
constexpr float kFullScale = 32'768.0f;

}  // namespace

AudioTrack::AudioTrack(MediaFile& file, const SoundFormat& format)
    : file_(file), encoder_(format.codec, "sound") {
  AVCodecContext& c = encoder_.context();
  c.sample_fmt = format.sample_format;
  c.sample_rate = static_cast<int>(kSampleRateHz);
  c.time_base = AVRational{1, static_cast<int>(kSampleRateHz)};
  const AVChannelLayout mono = AV_CHANNEL_LAYOUT_MONO;
  CheckMedia(av_channel_layout_copy(&c.ch_layout, &mono), "cannot set up the sound");
  if (format.bits_per_second > 0) {
    c.bit_rate = format.bits_per_second;
    c.profile = format.profile;
  }
  encoder_.Open(file);
  // An encoder with a fixed frame length reports it in frame_size once it is opened, so this is
  // read after Open. A frame_size of 0 means any length is accepted.
  frame_samples_ =
      static_cast<std::size_t>(c.frame_size > 0 ? c.frame_size : kFallbackFrameSamples);
  frame_ = NewFrame();
  frame_->format = c.sample_fmt;
  frame_->sample_rate = c.sample_rate;
  frame_->nb_samples = static_cast<int>(frame_samples_);
  CheckMedia(av_channel_layout_copy(&frame_->ch_layout, &mono), "cannot set up the sound");
  CheckMedia(av_frame_get_buffer(frame_.get(), 0), "cannot make a sound frame");
}

void AudioTrack::Add(std::span<const std::int16_t> samples) {
  waiting_.insert(waiting_.end(), samples.begin(), samples.end());
  std::size_t start = 0;
  // With 1,152-sample frames, 500 samples waiting plus 2,000 added make two frames and leave 196.
  while (waiting_.size() - start >= frame_samples_) {
    EncodeFrame(std::span(waiting_).subspan(start, frame_samples_));
    start += frame_samples_;
  }
  // The encoded samples are erased once, after the loop, rather than once per frame.
  waiting_.erase(waiting_.begin(), waiting_.begin() + static_cast<std::ptrdiff_t>(start));
}

void AudioTrack::Finish() {
  if (!waiting_.empty()) EncodeFrame(waiting_);
  waiting_.clear();
  encoder_.Encode(file_, nullptr);
}

void AudioTrack::EncodeFrame(std::span<const std::int16_t> samples) {
  // The encoder may still hold a reference to the previous frame's buffer; making the frame
  // writable gives it its own buffer first if so.
  CheckMedia(av_frame_make_writable(frame_.get()), "cannot make a sound frame");
  frame_->nb_samples = static_cast<int>(samples.size());
  if (frame_->format == AV_SAMPLE_FMT_S16) {
    std::copy(samples.begin(), samples.end(), reinterpret_cast<std::int16_t*>(frame_->data[0]));
  } else {
    auto* out = reinterpret_cast<float*>(frame_->data[0]);
    // Float formats take samples from -1 to 1: -32768 maps to exactly -1, and 32767 to just under
    // 1.
    for (const std::int16_t sample : samples) *out++ = static_cast<float>(sample) / kFullScale;
  }
  // Timestamps count samples, so a frame that follows 4,608 sent samples has pts 4,608.
  frame_->pts = samples_sent_;
  samples_sent_ += static_cast<std::int64_t>(samples.size());
  encoder_.Encode(file_, frame_.get());
}

}  // namespace fade
