#include "host/video_encoders/media_file.h"

#include <malloc.h>

#include "host/video_encoders/media_error.h"

namespace fade {
namespace {

constexpr int kLargestHeapBlock = 256 * 1024;

}  // namespace

MediaFile::MediaFile(std::string path, Container container)
    : path_(std::move(path)), container_(container) {
  // The libraries' own messages are not for the user: a failure is reported once, in a line.
  av_log_set_level(AV_LOG_QUIET);
  // Encoders and the muxer make and free buffers of megabytes at every frame, among small
  // allocations that stay: from the common heap those would leave it ever larger. Blocks this
  // large are mapped apart and given back whole.
  mallopt(M_MMAP_THRESHOLD, kLargestHeapBlock);
  const char* format = container == Container::kMatroska ? "matroska" : "mp4";
  CheckMedia(avformat_alloc_output_context2(&context_, nullptr, format, path_.c_str()),
             "cannot prepare the recording");
  // No library versions in the file: the same run makes the same bytes.
  context_->flags |= AVFMT_FLAG_BITEXACT;
}

MediaFile::~MediaFile() {
  for (AVPacket* packet : waiting_) av_packet_free(&packet);
  if (context_ && context_->pb) avio_closep(&context_->pb);
  avformat_free_context(context_);
}

bool MediaFile::wants_global_headers() const {
  return (context_->oformat->flags & AVFMT_GLOBALHEADER) != 0;
}

AVStream* MediaFile::AddStream(const AVCodecContext& encoder) {
  AVStream* stream = avformat_new_stream(context_, nullptr);
  if (!stream) throw MediaError("cannot add a stream to the recording");
  CheckMedia(avcodec_parameters_from_context(stream->codecpar, &encoder),
             "cannot describe a stream of the recording");
  stream->time_base = encoder.time_base;
  stream->sample_aspect_ratio = encoder.sample_aspect_ratio;
  return stream;
}

void MediaFile::Open() {
  CheckMedia(avio_open(&context_->pb, path_.c_str(), AVIO_FLAG_WRITE), "cannot create the file");
  AVDictionary* options = nullptr;
  // An .mp4 for sharing starts to play before it has all arrived: its index goes first.
  if (container_ == Container::kMp4) av_dict_set(&options, "movflags", "+faststart", 0);
  const int result = avformat_write_header(context_, &options);
  av_dict_free(&options);
  CheckMedia(result, "cannot start the recording");
  opened_ = true;
}

void MediaFile::Write(AVPacket* packet) {
  if (held_) {
    AVPacket* kept = av_packet_alloc();
    if (!kept) throw MediaError("out of memory");
    av_packet_move_ref(kept, packet);
    waiting_.push_back(kept);
    return;
  }
  CheckMedia(av_interleaved_write_frame(context_, packet), "cannot write the recording");
}

void MediaFile::Release() {
  held_ = false;
  while (!waiting_.empty()) {
    AVPacket* packet = waiting_.front();
    waiting_.pop_front();
    const int result = av_interleaved_write_frame(context_, packet);
    av_packet_free(&packet);
    CheckMedia(result, "cannot write the recording");
  }
}

void MediaFile::Finish() {
  if (finished_ || !opened_) return;
  finished_ = true;
  Release();
  CheckMedia(av_write_trailer(context_), "cannot finish the recording");
  CheckMedia(avio_closep(&context_->pb), "cannot close the recording");
}

}  // namespace fade
