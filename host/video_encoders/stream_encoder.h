#pragma once

#include <string>
#include <string_view>

#include "host/video_encoders/media_file.h"

namespace fade {

// One encoder and the stream of the media file it feeds. Failures throw MediaError.
class StreamEncoder {
 public:
  // The encoder of that name, or of that codec; `what` names the stream in messages.
  StreamEncoder(const char* name, std::string_view what);
  StreamEncoder(AVCodecID codec, std::string_view what);

  AVCodecContext& context() { return *context_; }
  AVStream& stream() { return *stream_; }

  // Opens the encoder as set up in context(), with its private `options`, and adds its stream.
  void Open(MediaFile& file, DictionaryPtr options = nullptr);

  // Sends a frame to encode; nullptr sends the end.
  void Send(const AVFrame* frame);
  // The next packet finished, stamped in the encoder's time base; false when there is none.
  bool Receive(AVPacket& packet);
  // Writes a packet stamped in the encoder's time base to its stream.
  void Write(MediaFile& file, AVPacket& packet);
  // Sends a frame (or the end) and writes every packet that is finished.
  void Encode(MediaFile& file, const AVFrame* frame);

 private:
  std::string what_;
  CodecContextPtr context_;
  AVStream* stream_ = nullptr;
  PacketPtr packet_;
};

}  // namespace fade
