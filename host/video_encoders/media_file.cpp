#include "host/video_encoders/media_file.h"

#include "host/video_encoders/container_format.h"
#include "host/video_encoders/media_error.h"

namespace fade {

MediaFile::MediaFile(std::string path, const ContainerFormat& format)
    : path_(std::move(path)), format_(format) {
  AVFormatContext* context = nullptr;
  CheckMedia(avformat_alloc_output_context2(&context, nullptr, format_.muxer, path_.c_str()),
             "cannot prepare the recording");
  context_.reset(context);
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
  return stream;
}

void MediaFile::Open() {
  CheckMedia(avio_open(&context_->pb, path_.c_str(), AVIO_FLAG_WRITE), "cannot create the file");
  DictionaryPtr options;
  if (format_.movflags) SetOption(options, "movflags", format_.movflags);
  AVDictionary* unused = options.release();
  const int result = avformat_write_header(context_.get(), &unused);
  options.reset(unused);
  CheckMedia(result, "cannot start the recording");
  opened_ = true;
}

void MediaFile::Write(AVPacket& packet) {
  if (held_) {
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
  CheckMedia(avio_closep(&context_->pb), "cannot close the recording");
}

}  // namespace fade
