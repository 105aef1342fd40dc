#pragma once

#include <cstdio>
#include <memory>
#include <span>
#include <string>

#include "host/captions/caption_tracker.h"

namespace fade {

// The cues as a WebVTT document: times to the millisecond, rounded to the nearest as the
// recording's frames are, so a cue starts on the very frame that first shows its text.
std::string WebVttText(std::span<const Cue> cues);

// A captions file, created when the run starts and written when it ends.
class WebVttFile {
 public:
  // Creates (or empties) the file; nothing, with the reason, when it cannot be.
  static std::unique_ptr<WebVttFile> Create(const std::string& path, std::string& error);
  ~WebVttFile();
  WebVttFile(const WebVttFile&) = delete;
  WebVttFile& operator=(const WebVttFile&) = delete;

  // Writes the cues and closes the file; false with the reason when that fails.
  bool Write(std::span<const Cue> cues, std::string& error);

 private:
  explicit WebVttFile(std::FILE* file) : file_(file) {}
  std::FILE* file_;
};

}  // namespace fade
