#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <unordered_map>
#include <utility>

extern "C" {
#include <libavutil/frame.h>
}

#include "host/video_encoders/media_error.h"
#include "host/video_encoders/stream_encoder.h"
#include "host/video_encoders/video_track.h"

namespace fade {
namespace {

// Encoded pictures kept for when they come back (a fade goes down through the greys it came
// up through, a screen is cleared again); past this many bytes they are made anew.
constexpr std::size_t kMostKeptBytes = std::size_t{256} << 20;
// Slices of a frame, encoded side by side. Many more than threads, so that the threads share
// a frame evenly though its parts differ (a line of text beside a black band).
constexpr int kSlices = 16;
constexpr int kThreads = 2;
// The refreshes come 60 and 70 times a second, and both periods are whole multiples of 1/420 s:
// that is the rate the file gives for its frames (Matroska's default frame length). A reader
// that puts the frames on the grid of the rate it is given keeps every refresh apart; on the
// grid of one guessed from the first frames (60) two 70 Hz refreshes would share a slot.
constexpr AVRational kRefreshGridRate{420, 1};

class EveryRefreshVideo final : public VideoTrack {
 public:
  EveryRefreshVideo(MediaFile& file, int width, int height)
      : file_(file), encoder_(AV_CODEC_ID_FFV1, "video") {
    AVCodecContext& c = encoder_.context();
    c.width = width;
    c.height = height;
    c.pix_fmt = AV_PIX_FMT_BGR0;
    c.time_base = kCyclesTimeBase;
    c.framerate = kRefreshGridRate;
    c.sample_aspect_ratio = AVRational{1, 1};
    // Every frame stands alone, so a picture shown again is its packet written again.
    c.gop_size = 1;
    c.level = 3;
    c.slices = kSlices;
    c.thread_count = kThreads;
    c.thread_type = FF_THREAD_SLICE;
    DictionaryPtr options;
    SetOption(options, "coder", "rice");
    SetOption(options, "context", "0");
    SetOption(options, "slicecrc", "1");
    encoder_.Open(file, std::move(options));
    packet_ = NewPacket();
    for (FramePtr& frame : frames_) frame = NewFrame();
  }

  void OnRefresh(std::uint64_t at_cycles, PictureSource& picture) override {
    if (!last_ || (picture.may_differ() && picture.key() != last_key_)) {
      last_ = Clone(PacketFor(picture));
      last_key_ = picture.key();
    }
    // The frame before lasts until this one; it goes out now that its length is known.
    WritePending(at_cycles);
    pending_ = Clone(*last_);
    pending_->pts = pending_->dts = static_cast<std::int64_t>(at_cycles);
    pending_at_ = at_cycles;
  }

  void Finish(std::uint64_t end_cycles) override {
    WritePending(std::max(end_cycles, pending_at_ + 1));
    encoder_.Send(nullptr);
    while (encoder_.Receive(*packet_)) av_packet_unref(packet_.get());
  }

 private:
  static PacketPtr Clone(const AVPacket& packet) {
    PacketPtr clone(av_packet_clone(&packet));
    if (!clone) throw MediaError("out of memory");
    return clone;
  }

  const AVPacket& PacketFor(PictureSource& picture) {
    const std::string& key = picture.key();
    if (const auto kept = kept_.find(key); kept != kept_.end()) return *kept->second;
    AVFrame* frame = FreeFrame();
    const int stride = frame->linesize[0] / 4;
    picture.ScaleInto(std::span(reinterpret_cast<std::uint32_t*>(frame->data[0]),
                                static_cast<std::size_t>(stride) * frame->height),
                      stride);
    frame->pts = frames_encoded_++;
    encoder_.Send(frame);
    if (!encoder_.Receive(*packet_)) throw MediaError("the video encoder kept a picture back");
    if (kept_bytes_ + static_cast<std::size_t>(packet_->size) > kMostKeptBytes) Forget();
    // The encoder's buffer is made for the largest frame it could write: the packet is kept
    // in one of its own size.
    PacketPtr kept = NewPacket();
    if (av_new_packet(kept.get(), packet_->size) < 0 ||
        av_packet_copy_props(kept.get(), packet_.get()) < 0) {
      throw MediaError("out of memory");
    }
    std::copy_n(packet_->data, packet_->size, kept->data);
    av_packet_unref(packet_.get());
    kept_bytes_ += static_cast<std::size_t>(kept->size);
    return *kept_.emplace(key, std::move(kept)).first->second;
  }

  // A frame to draw into. The encoder may still hold the one it was given last, so two take
  // turns; a frame it holds is replaced by a new one rather than copied.
  AVFrame* FreeFrame() {
    AVFrame* frame = frames_[next_frame_].get();
    next_frame_ = 1 - next_frame_;
    if (frame->buf[0] && av_frame_is_writable(frame)) return frame;
    av_frame_unref(frame);
    const AVCodecContext& c = encoder_.context();
    frame->format = c.pix_fmt;
    frame->width = c.width;
    frame->height = c.height;
    CheckMedia(av_frame_get_buffer(frame, 0), "cannot make a video frame");
    return frame;
  }

  void Forget() {
    kept_.clear();
    kept_bytes_ = 0;
  }

  void WritePending(std::uint64_t until_cycles) {
    if (!pending_) return;
    pending_->duration = static_cast<std::int64_t>(until_cycles - pending_at_);
    encoder_.Write(file_, *pending_);
    pending_.reset();
  }

  MediaFile& file_;
  StreamEncoder encoder_;
  std::array<FramePtr, 2> frames_;
  std::size_t next_frame_ = 0;
  PacketPtr packet_;
  std::int64_t frames_encoded_ = 0;
  std::unordered_map<std::string, PacketPtr> kept_;
  std::size_t kept_bytes_ = 0;
  PacketPtr last_;  // the packet of the last refresh's picture
  std::string last_key_;
  PacketPtr pending_;  // the last refresh's frame, waiting for its length
  std::uint64_t pending_at_ = 0;
};

}  // namespace

std::unique_ptr<VideoTrack> MakeEveryRefreshVideo(MediaFile& file, int width, int height) {
  return std::make_unique<EveryRefreshVideo>(file, width, height);
}

}  // namespace fade
