/*
 * Turns negative FFmpeg return codes into MediaError exceptions that carry the library's reason.
 */
#include "host/video_encoders/media_error.h"

#include <string>

extern "C" {
#include <libavutil/error.h>
}

namespace fade {

int CheckMedia(int code, std::string_view what) {
  // Non-negative codes, such as byte counts, pass through unchanged.
  if (code >= 0) return code;
  char reason[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, reason, sizeof reason);
  throw MediaError(std::string(what) + ": " + reason);
}

}  // namespace fade
