#pragma once

#include <optional>
#include <string_view>

#include "host/run_options/run_options.h"

namespace fade {

// The time of day and the moments of keys are the run's options (host/run_options), which the
// web page's link takes too.

// A recording size written WxH: 4:3, even, from 64x48 up to the largest recording.
struct FrameSize {
  int width = 0;
  int height = 0;
};
std::optional<FrameSize> ParseFrameSize(std::string_view text);
inline constexpr int kSmallestRecordWidth = 64;

}  // namespace fade
