#pragma once

#include <stdexcept>
#include <string_view>

namespace fade {

// A recording that cannot go on: its file or one of its encoders failed.
class MediaError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Returns `code`, or throws a MediaError "what: reason" when it is one of FFmpeg's errors.
int CheckMedia(int code, std::string_view what);

}  // namespace fade
