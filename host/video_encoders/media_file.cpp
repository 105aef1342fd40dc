#include "host/video_encoders/media_file.h"

#include "host/video_encoders/container_format.h"
#include "host/video_encoders/media_error.h"

namespace fade {
namespace {

// Nothing the muxer might want to open besides its output (a second pass over the file, a
// playlist's parts) is opened by name.
int OpenNothing(AVFormatContext*, AVIOContext**, const char*, int, AVDictionary**) {
  return AVERROR(EPERM);
}

}  // namespace

MediaFile::MediaFile(std::string path, const ContainerFormat& format)
    : path_(std::move(path)), format_(format) {
  AVFormatContext* context = nullptr;
  // The muxer is named and the file opened here: the path is never the media libraries' to read.
  CheckMedia(avformat_alloc_output_context2(&context, nullptr, format_.muxer, ""),
             "cannot prepare the recording");
  context_.reset(context);
  context_->flags |= AVFMT_FLAG_CUSTOM_IO;
  context_->io_open = OpenNothing;
  // No library versions in the file: the same run makes the same bytes.
  context_->flags |= AVFMT_FLAG_BITEXACT;
}

bool MediaFile::wants_global_headers() const {
  return (context_->oformat->flags & AVFMT_GLOBALHEADER) != 0;
}

AVStream* MediaFile::AddStream(const AVCodecContext& encoder) {
  AVStream* stream = avformat_new_stream(context_.get(), nullptr);
  if (!stream) throw MediaError("cannot add a stream to the recording");
  CheckMedia(avcodec_parameters_from_context(stream->codecpar, &encoder),
             "cannot describe a stream of the recording");
  stream->time_base = encoder.time_base;
  stream->sample_aspect_ratio = encoder.sample_aspect_ratio;
  if (encoder.framerate.num > 0) stream->avg_frame_rate = encoder.framerate;
  return stream;
}

void MediaFile::Open() {
  output_ = std::make_unique<PlainFileOutput>(path_);
  context_->pb = output_->io();
  DictionaryPtr options;
  if (format_.muxer_options) {
    AVDictionary* parsed = nullptr;
    const int parsing = av_dict_parse_string(&parsed, format_.muxer_options, "=", ":", 0);
    options.reset(parsed);
    CheckMedia(parsing, "cannot set up the recording");
  }
  AVDictionary* unused = options.release();
  const int result = avformat_write_header(context_.get(), &unused);
  options.reset(unused);
  CheckMedia(result, "cannot start the recording");
  // The header is on the disk at once: a file cut short later still opens.
  output_->Flush();
  opened_ = true;
}

void MediaFile::Write(AVPacket& packet) {
  // Captions are what the others wait for: they go in at once, ahead of the pictures and sound
  // of their time.
  const bool caption =
      context_->streams[packet.stream_index]->codecpar->codec_type == AVMEDIA_TYPE_SUBTITLE;
  if (held_ && !caption) {
    PacketPtr kept = NewPacket();
    av_packet_move_ref(kept.get(), &packet);
    waiting_.push_back(std::move(kept));
    return;
  }
  CheckMedia(av_interleaved_write_frame(context_.get(), &packet), "cannot write the recording");
}

void MediaFile::Release() {
  held_ = false;
  while (!waiting_.empty()) {
    const PacketPtr packet = std::move(waiting_.front());
    waiting_.pop_front();
    CheckMedia(av_interleaved_write_frame(context_.get(), packet.get()),
               "cannot write the recording");
  }
}

void MediaFile::Finish() {
  if (finished_ || !opened_) return;
  finished_ = true;
  Release();
  CheckMedia(av_write_trailer(context_.get()), "cannot finish the recording");
  output_->Flush();
}

}  // namespace fade
