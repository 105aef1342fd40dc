#include "host/video_file/video_file.h"

// The one symbol the module shows: how a run that records finds the encoders.
extern "C" __attribute__((visibility("default"))) fade::VideoFileMaker fade_video_file_maker() {
  return &fade::MakeVideoFile;
}
