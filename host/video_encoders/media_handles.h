#pragma once

#include <memory>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/frame.h>
}

namespace fade {

// The media libraries' objects, each freed by its own function when its owner goes, also when
// a constructor throws half-way.
struct FrameFree {
  void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct PacketFree {
  void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
struct CodecContextFree {
  void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
};
struct DictionaryFree {
  void operator()(AVDictionary* dictionary) const { av_dict_free(&dictionary); }
};
// An output file's context; the output it writes to is its owner's.
struct OutputContextFree {
  void operator()(AVFormatContext* context) const { avformat_free_context(context); }
};

using FramePtr = std::unique_ptr<AVFrame, FrameFree>;
using PacketPtr = std::unique_ptr<AVPacket, PacketFree>;
using CodecContextPtr = std::unique_ptr<AVCodecContext, CodecContextFree>;
using DictionaryPtr = std::unique_ptr<AVDictionary, DictionaryFree>;
using OutputContextPtr = std::unique_ptr<AVFormatContext, OutputContextFree>;

// A new frame or packet; throws MediaError when there is no memory for it.
FramePtr NewFrame();
PacketPtr NewPacket();

// Sets `key` to `value` in `options`, which it makes when there are none yet.
void SetOption(DictionaryPtr& options, const char* key, const char* value);

}  // namespace fade
