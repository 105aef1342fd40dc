#include <span>
#include <string>
#include <utility>
#include <vector>

extern "C" {
#include <libavutil/frame.h>
}

#include "host/video_encoders/media_error.h"
#include "host/video_encoders/stream_encoder.h"
#include "host/video_encoders/video_track.h"
#include "host/video_encoders/yuv_picture.h"
#include "machine/clock.h"

namespace fade {
namespace {

constexpr int kFramesPerSecond = 60;
constexpr int kKeyFrameEvery = 5 * kFramesPerSecond;
constexpr int kThreads = 2;
// The fastest search (most frames repeat the one before and cost next to nothing), with the
// 8x8 transform and CABAC of the High profile, and a constant quantiser that keeps text crisp.
constexpr const char* kPreset = "ultrafast";
constexpr const char* kX264Parameters = "8x8dct=1:cabac=1:deblock=1,0,0";
constexpr const char* kQuantiser = "20";

class SteadyRateVideo final : public VideoTrack {
 public:
  SteadyRateVideo(MediaFile& file, int width, int height)
      : file_(file),
        encoder_("libx264", "video"),
        pixels_(static_cast<std::size_t>(width) * height, 0xFF000000u) {
    AVCodecContext& c = encoder_.context();
    c.width = width;
    c.height = height;
    c.pix_fmt = AV_PIX_FMT_YUV420P;
    c.time_base = AVRational{1, kFramesPerSecond};
    c.framerate = AVRational{kFramesPerSecond, 1};
    c.sample_aspect_ratio = AVRational{1, 1};
    c.gop_size = kKeyFrameEvery;
    c.max_b_frames = 0;
    c.thread_count = kThreads;
    c.color_range = AVCOL_RANGE_MPEG;
    c.colorspace = AVCOL_SPC_BT709;
    c.color_primaries = AVCOL_PRI_BT709;
    c.color_trc = AVCOL_TRC_BT709;
    DictionaryPtr options;
    SetOption(options, "preset", kPreset);
    SetOption(options, "profile", "high");
    SetOption(options, "x264-params", kX264Parameters);
    SetOption(options, "qp", kQuantiser);
    encoder_.Open(file, std::move(options));

    frame_ = NewFrame();
    frame_->format = AV_PIX_FMT_YUV420P;
    frame_->width = width;
    frame_->height = height;
    frame_->color_range = c.color_range;
    frame_->colorspace = c.colorspace;
    frame_->color_primaries = c.color_primaries;
    frame_->color_trc = c.color_trc;
    CheckMedia(av_frame_get_buffer(frame_.get(), 0), "cannot make a video frame");
    Convert();  // black until the first refresh
  }

  void OnRefresh(std::uint64_t at_cycles, PictureSource& picture) override {
    // The frames due before this refresh show the picture before it.
    SendFramesWhile(
        [&](std::uint64_t frame_at) { return frame_at < at_cycles * kFramesPerSecond; });
    if (picture.may_differ() && picture.key() != key_) {
      key_ = picture.key();
      picture.ScaleInto(pixels_, encoder_.context().width);
      Convert();
    }
  }

  void Finish(std::uint64_t end_cycles) override {
    SendFramesWhile(
        [&](std::uint64_t frame_at) { return frame_at <= end_cycles * kFramesPerSecond; });
    encoder_.Encode(file_, nullptr);
  }

 private:
  // Sends the current picture as every next frame whose moment passes `due`. Frame n is at
  // n / 60 s, n * 1,193,180 / 60 cycles: its moment is given in sixtieths of a cycle, exact.
  template <typename Due>
  void SendFramesWhile(const Due& due) {
    for (;;) {
      if (!due(static_cast<std::uint64_t>(next_frame_) * kTimerClockHz)) return;
      frame_->pts = next_frame_++;
      encoder_.Encode(file_, frame_.get());
    }
  }

  void Convert() {
    CheckMedia(av_frame_make_writable(frame_.get()), "cannot make a video frame");
    const AVCodecContext& c = encoder_.context();
    ConvertToYuv420(pixels_, c.width, c.height, c.width,
                    YuvPlanes{frame_->data[0], frame_->data[1], frame_->data[2],
                              frame_->linesize[0], frame_->linesize[1], frame_->linesize[2]});
  }

  MediaFile& file_;
  StreamEncoder encoder_;
  std::vector<std::uint32_t> pixels_;
  FramePtr frame_;
  std::string key_;
  std::int64_t next_frame_ = 0;
};

}  // namespace

std::unique_ptr<VideoTrack> MakeSteadyRateVideo(MediaFile& file, int width, int height) {
  return std::make_unique<SteadyRateVideo>(file, width, height);
}

}  // namespace fade
