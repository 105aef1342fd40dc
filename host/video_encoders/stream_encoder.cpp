#include "host/video_encoders/stream_encoder.h"

#include "host/video_encoders/media_error.h"

namespace fade {
namespace {

AVCodecContext* ContextFor(const AVCodec* codec, std::string_view what) {
  if (!codec) throw MediaError("no encoder for the " + std::string(what));
  AVCodecContext* context = avcodec_alloc_context3(codec);
  if (!context) throw MediaError("out of memory");
  return context;
}

}  // namespace

StreamEncoder::StreamEncoder(const char* name, std::string_view what)
    : what_(what), context_(ContextFor(avcodec_find_encoder_by_name(name), what)) {}

StreamEncoder::StreamEncoder(AVCodecID codec, std::string_view what)
    : what_(what), context_(ContextFor(avcodec_find_encoder(codec), what)) {}

StreamEncoder::~StreamEncoder() {
  av_packet_free(&packet_);
  avcodec_free_context(&context_);
}

void StreamEncoder::Open(MediaFile& file, AVDictionary* options) {
  if (file.wants_global_headers()) context_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  const int result = avcodec_open2(context_, context_->codec, &options);
  av_dict_free(&options);
  CheckMedia(result, "cannot start the " + what_ + " encoder");
  stream_ = file.AddStream(*context_);
  packet_ = av_packet_alloc();
  if (!packet_) throw MediaError("out of memory");
}

void StreamEncoder::Send(const AVFrame* frame) {
  CheckMedia(avcodec_send_frame(context_, frame), "cannot encode the " + what_);
}

bool StreamEncoder::Receive(AVPacket* packet) {
  const int result = avcodec_receive_packet(context_, packet);
  if (result == AVERROR(EAGAIN) || result == AVERROR_EOF) return false;
  CheckMedia(result, "cannot encode the " + what_);
  return true;
}

void StreamEncoder::Write(MediaFile& file, AVPacket* packet) {
  av_packet_rescale_ts(packet, context_->time_base, stream_->time_base);
  packet->stream_index = stream_->index;
  file.Write(packet);
}

void StreamEncoder::Encode(MediaFile& file, const AVFrame* frame) {
  Send(frame);
  while (Receive(packet_)) Write(file, packet_);
}

}  // namespace fade
