#include <unistd.h>

#include "host/video_encoders/audio_track.h"
#include "host/video_encoders/caption_track.h"
#include "host/video_encoders/container_format.h"
#include "host/video_encoders/media_error.h"
#include "host/video_encoders/media_file.h"
#include "host/video_encoders/video_track.h"
#include "host/video_file/video_file.h"

namespace fade {
namespace {

// A video file of FFmpeg's encoders and muxers: the file, then its video, sound and captions.
class EncodedVideoFile final : public VideoFile {
 public:
  EncodedVideoFile(const VideoFileRequest& request, const ContainerFormat& format)
      : file_(request.path, format),
        video_(format.make_video(file_, request.width, request.height)),
        audio_(file_, format.sound),
        captions_(file_, format.captions) {}

  // Creates the file and writes its header.
  void Open() { file_.Open(); }

  void OnRefresh(std::uint64_t at_cycles, PictureSource& picture) override {
    video_->OnRefresh(at_cycles, picture);
  }
  void OnSamples(std::span<const std::int16_t> samples) override { audio_.Add(samples); }
  void Hold() override { file_.Hold(); }
  void WriteCaption(std::uint64_t start_cycles, std::uint64_t end_cycles,
                    const std::vector<std::string>& lines) override {
    captions_.Write(start_cycles, end_cycles, lines);
  }
  void Release() override { file_.Release(); }
  void Finish(std::uint64_t end_cycles) override {
    video_->Finish(end_cycles);
    audio_.Finish();
    file_.Finish();
  }

  bool created() const { return file_.created(); }

 private:
  MediaFile file_;
  std::unique_ptr<VideoTrack> video_;
  AudioTrack audio_;
  CaptionTrack captions_;
};

}  // namespace

std::unique_ptr<VideoFile> MakeVideoFile(const VideoFileRequest& request) {
  auto file = std::make_unique<EncodedVideoFile>(request, FormatOf(request.container));
  try {
    file->Open();
  } catch (const MediaError&) {
    // A file begun but not started is no recording: it is not left behind.
    const bool created = file->created();
    file.reset();
    if (created) ::unlink(request.path.c_str());
    throw;
  }
  return file;
}

}  // namespace fade
