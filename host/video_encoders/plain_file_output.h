#pragma once

#include <string>

#include "host/video_encoders/media_handles.h"

namespace fade {

// A recording's bytes going to one plain file that this program opened itself, handed to the
// muxer as its own output. A name is only ever a file's name: none reaches the media
// libraries, whose protocols would read `pipe:1.mkv` as standard output. Failures throw
// MediaError.
class PlainFileOutput {
 public:
  // Opens `path` for writing: a new file is created, an existing plain file (or one a
  // symbolic link leads to) is emptied; anything else (a terminal, a device, a pipe) is refused
  // before a byte goes to it.
  explicit PlainFileOutput(const std::string& path);
  ~PlainFileOutput();
  PlainFileOutput(const PlainFileOutput&) = delete;
  PlainFileOutput& operator=(const PlainFileOutput&) = delete;

  // The muxer's output, writing and seeking in the file.
  AVIOContext* io() { return io_; }
  // Whether this run made the file (it did not exist before), so that a file that never
  // became a recording may be taken away again. An existing file is never removed.
  bool created() const { return created_; }
  // Hands what is buffered to the file.
  void Flush();

 private:
  // Closes what was opened, takes away a file made here, and throws MediaError.
  [[noreturn]] void Fail(const std::string& why);

  std::string path_;
  int fd_ = -1;
  bool created_ = false;
  AVIOContext* io_ = nullptr;
};

}  // namespace fade
