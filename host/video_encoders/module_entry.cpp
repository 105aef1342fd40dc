#include <mutex>
#include <string>

#include "host/video_file/video_file.h"

// The only symbols the module shows, both C functions. FADE_BUILD, the version and commit it
// was built from, comes from the build.

extern "C" __attribute__((visibility("default"))) const char* fade_video_file_build() {
  static const std::string build = fade::VideoFileModuleBuild(FADE_BUILD);
  return build.c_str();
}

// Called once the program has found the module of its own build: the libraries' settings for
// the whole process are made then, once, and never by a module that is refused.
extern "C" __attribute__((visibility("default"))) fade::VideoFileMaker fade_video_file_maker() {
  static std::once_flag set_up;
  std::call_once(set_up, fade::SetUpMediaLibraries);
  return &fade::MakeVideoFile;
}
