#include <malloc.h>

extern "C" {
#include <libavutil/log.h>
}

#include "host/video_file/video_file.h"

namespace fade {
namespace {

constexpr int kLargestHeapBlock = 256 * 1024;

}  // namespace

// These hold for the whole process, whatever file is being made, so they are made here once by
// whoever brings the encoders in (the module's entry point, or a test or benchmark that links
// them), not by each file.
void SetUpMediaLibraries() {
  // The libraries' own messages are not for the user: a failure is reported once, in a line.
  av_log_set_level(AV_LOG_QUIET);
  // Encoders and the muxer make and free buffers of megabytes at every frame, among small
  // allocations that stay: from the common heap those would leave it ever larger. Blocks this
  // large are mapped apart and given back whole.
  mallopt(M_MMAP_THRESHOLD, kLargestHeapBlock);
}

}  // namespace fade
