/*
 * Turns WxH text into a recording size, refusing any size that is not 4:3 and even or lies outside
 * the recorder's limits.
 */
#include "host/command_line/option_values.h"

#include <charconv>

#include "host/picture/sharp_scaler.h"
#include "host/record/recorder.h"

namespace fade {

std::optional<FrameSize> ParseFrameSize(std::string_view text) {
  const auto by = text.find('x');
  if (by == std::string_view::npos) return std::nullopt;
  FrameSize size;
  const char* end = text.data() + text.size();
  // Each number must fill its whole side of the first 'x': "640x480" parses, while "640x480p" and
  // "64x48x2" fail because the height stops short of the end, and "x480" fails because the width
  // is empty.
  const auto [width_end, width_error] = std::from_chars(text.data(), text.data() + by, size.width);
  const auto [height_end, height_error] = std::from_chars(text.data() + by + 1, end, size.height);
  if (width_error != std::errc{} || width_end != text.data() + by || height_error != std::errc{} ||
      height_end != end) {
    return std::nullopt;
  }
  if (!IsFourByThree(size.width, size.height) || size.width % 2 != 0 || size.height % 2 != 0) {
    return std::nullopt;
  }
  if (size.width < kSmallestRecordWidth || size.width > kLargestRecordWidth ||
      size.height > kLargestRecordHeight) {
    return std::nullopt;
  }
  return size;
}

}  // namespace fade
