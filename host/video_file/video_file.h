#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "host/video_file/container.h"

namespace fade {

// What a display refresh shows, made only as far as it is asked for.
class PictureSource {
 public:
  // Whether the picture may differ from the last refresh's (the first always does).
  virtual bool may_differ() const = 0;
  // What the picture is made of: equal keys, equal pictures.
  virtual const std::string& key() = 0;
  // The picture at the recording's 4:3 size, 0xFFRRGGBB, rows `stride` pixels apart.
  virtual void ScaleInto(std::span<std::uint32_t> out, int stride) = 0;

 protected:
  ~PictureSource() = default;
};

// A video file being written: its pictures, its sound and its captions. Every failure throws
// MediaError; after one, the file is left as it is.
class VideoFile {
 public:
  virtual ~VideoFile() = default;

  // A display refresh at `at_cycles` shows `picture`.
  virtual void OnRefresh(std::uint64_t at_cycles, PictureSource& picture) = 0;
  // The next samples, in order from machine time 0.
  virtual void OnSamples(std::span<const std::int16_t> samples) = 0;

  // While held, pictures and sound wait, so that a caption known only at its end still goes
  // in before them.
  virtual void Hold() = 0;
  // One caption, its lines shown together; captions come in time order and do not overlap.
  virtual void WriteCaption(std::uint64_t start_cycles, std::uint64_t end_cycles,
                            const std::vector<std::string>& lines) = 0;
  // Writes what waited and writes on from now.
  virtual void Release() = 0;

  // The run ended at `end_cycles` with all its sound given: the file is completed.
  virtual void Finish(std::uint64_t end_cycles) = 0;
};

struct VideoFileRequest {
  std::string path;
  Container container = Container::kMatroska;
  int width = 0;  // 4:3
  int height = 0;
};

// Makes a video file, or throws MediaError naming why not (and leaves no file behind).
using VideoFileMaker = std::unique_ptr<VideoFile> (*)(const VideoFileRequest& request);

// The encoders: linked in, or loaded from the module below.
std::unique_ptr<VideoFile> MakeVideoFile(const VideoFileRequest& request);

// The encoders also come as a module of their own, loaded only by a run that records, so that
// every other run starts without loading the media libraries. Its one entry point, a C
// function of this name, returns the maker.
inline constexpr char kVideoFileModuleName[] = "fade-video-file.so";
inline constexpr char kVideoFileEntryName[] = "fade_video_file_maker";
using VideoFileEntry = VideoFileMaker (*)();

}  // namespace fade
