#include "host/command_line/option_values.h"

#include <charconv>
#include <cmath>

#include "host/picture/sharp_scaler.h"
#include "host/record/recorder.h"
#include "host/run/moment.h"

namespace fade {
namespace {

// Exactly `digits` decimal digits at `text[at]`, no more than `limit`.
std::optional<std::uint8_t> Digits(std::string_view text, std::size_t at, std::size_t digits,
                                   int limit) {
  if (at + digits > text.size()) return std::nullopt;
  int value = 0;
  for (std::size_t i = at; i < at + digits; ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    value = value * 10 + (text[i] - '0');
  }
  if (value > limit) return std::nullopt;
  return static_cast<std::uint8_t>(value);
}

}  // namespace

std::optional<std::uint64_t> ParseMoment(std::string_view text) {
  double seconds = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, seconds);
  if (error != std::errc{} || stop != end) return std::nullopt;
  return MomentCycles(seconds);
}

std::optional<FrameSize> ParseFrameSize(std::string_view text) {
  const auto by = text.find('x');
  if (by == std::string_view::npos) return std::nullopt;
  FrameSize size;
  const char* end = text.data() + text.size();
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

std::optional<TimeOfDay> ParseTimeOfDay(std::string_view text) {
  constexpr std::size_t kWholeSeconds = 8;  // "HH:MM:SS"
  if (text.size() < kWholeSeconds || text[2] != ':' || text[5] != ':') return std::nullopt;
  const auto hour = Digits(text, 0, 2, 23);
  const auto minute = Digits(text, 3, 2, 59);
  const auto second = Digits(text, 6, 2, 59);
  if (!hour || !minute || !second) return std::nullopt;
  TimeOfDay time{*hour, *minute, *second, 0};
  if (text.size() == kWholeSeconds) return time;
  const std::size_t fraction = text.size() - kWholeSeconds - 1;
  if (text[kWholeSeconds] != '.' || fraction < 1 || fraction > 2) return std::nullopt;
  const auto hundredths = Digits(text, kWholeSeconds + 1, fraction, 99);
  if (!hundredths) return std::nullopt;
  time.hundredth = static_cast<std::uint8_t>(fraction == 1 ? *hundredths * 10 : *hundredths);
  return time;
}

}  // namespace fade
