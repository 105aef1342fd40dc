/*
 * Wraps one FFmpeg encoder context and the output stream it feeds. A constructor finds the encoder
 * and allocates its context, throwing MediaError when either fails. The caller sets the context
 * up, then calls Open, which opens the codec, adds the stream and allocates the reused packet, so
 * Encode needs Open first. Encode sends a frame, or nullptr to flush, and drains each finished
 * packet through Write, which moves it from the codec's time base to the stream's and hands it to
 * the file.
 */
#include "host/video_encoders/stream_encoder.h"

#include "host/video_encoders/media_error.h"

namespace fade {
namespace {

CodecContextPtr ContextFor(const AVCodec* codec, std::string_view what) {
  if (!codec) throw MediaError("no encoder for the " + std::string(what));
  CodecContextPtr context(avcodec_alloc_context3(codec));
  if (!context) throw MediaError("out of memory");
  return context;
}

}  // namespace

StreamEncoder::StreamEncoder(const char* name, std::string_view what)
    : what_(what), context_(ContextFor(avcodec_find_encoder_by_name(name), what)) {}

StreamEncoder::StreamEncoder(AVCodecID codec, std::string_view what)
    : what_(what), context_(ContextFor(avcodec_find_encoder(codec), what)) {}

void StreamEncoder::Open(MediaFile& file, DictionaryPtr options) {
  if (file.wants_global_headers()) context_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  // The encoder takes the options it knows and leaves the others, which go with `options`.
  AVDictionary* unused = options.release();
  const int result = avcodec_open2(context_.get(), context_->codec, &unused);
  options.reset(unused);
  CheckMedia(result, "cannot start the " + what_ + " encoder");
  stream_ = file.AddStream(*context_);
  packet_ = NewPacket();
}

void StreamEncoder::Send(const AVFrame* frame) {
  CheckMedia(avcodec_send_frame(context_.get(), frame), "cannot encode the " + what_);
}

bool StreamEncoder::Receive(AVPacket& packet) {
  const int result = avcodec_receive_packet(context_.get(), &packet);
  // EAGAIN means the encoder needs another frame first. EOF means it has been drained after the
  // end was sent.
  if (result == AVERROR(EAGAIN) || result == AVERROR_EOF) return false;
  CheckMedia(result, "cannot encode the " + what_);
  return true;
}

void StreamEncoder::Write(MediaFile& file, AVPacket& packet) {
  // A picture of a steady rate lasts one frame; the muxer would otherwise guess the last one's.
  if (packet.duration == 0 && context_->codec_type == AVMEDIA_TYPE_VIDEO &&
      context_->framerate.num > 0) {
    // For example, a framerate of 60/1 with a time base of 1/90000 gives a duration of 1500 ticks.
    packet.duration = av_rescale_q(1, av_inv_q(context_->framerate), context_->time_base);
  }
  av_packet_rescale_ts(&packet, context_->time_base, stream_->time_base);
  packet.stream_index = stream_->index;
  file.Write(packet);
}

void StreamEncoder::Encode(MediaFile& file, const AVFrame* frame) {
  Send(frame);
  while (Receive(*packet_)) Write(file, *packet_);
}

}  // namespace fade
