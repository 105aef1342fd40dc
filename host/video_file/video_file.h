#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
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
// The media libraries' settings for the whole process (their messages off, the heap's
// threshold for large blocks), made once before the first file by whoever brings the encoders
// in: the module's entry point, or a test or benchmark that links them.
void SetUpMediaLibraries();

// The encoders also come as a module of their own, loaded only by a run that records, so that
// every other run starts without loading the media libraries. Its entry points are C functions
// of these names. The first tells the build the module is of, as plain text: the program reads
// it before anything else crosses, and takes the maker from the second only when it is its own
// build, since the classes above are called through their layout in the build that made them.
inline constexpr char kVideoFileModuleName[] = "fade-video-file.so";
inline constexpr char kVideoFileBuildEntryName[] = "fade_video_file_build";
using VideoFileBuildEntry = const char* (*)();
inline constexpr char kVideoFileEntryName[] = "fade_video_file_maker";
using VideoFileEntry = VideoFileMaker (*)();

// Raised at every change to what crosses between the program and the module, so that two
// builds of one commit with different interfaces do not pass for each other either.
inline constexpr int kVideoFileInterfaceRevision = 1;

// The build both sides must be of: the program's version and commit, as the build gives them
// (`version_and_commit`), and the interface's revision.
inline std::string VideoFileModuleBuild(std::string_view version_and_commit) {
  return std::string(version_and_commit) + " interface " +
         std::to_string(kVideoFileInterfaceRevision);
}

}  // namespace fade
