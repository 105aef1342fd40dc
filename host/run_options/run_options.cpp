#include "host/run_options/run_options.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "machine/clock.h"

namespace fade {
namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Skips the digits at `text[at]`; returns where they end.
std::size_t SkipDigits(std::string_view text, std::size_t at) {
  while (at < text.size() && IsDigit(text[at])) ++at;
  return at;
}

// A plain decimal number: an optional minus, digits with an optional point (at least one digit
// on either side of it), an optional exponent. No sign of plus, no space, no hexadecimal, no
// "inf" or "nan": the text must be a number as a person writes one.
bool IsDecimal(std::string_view text) {
  std::size_t at = text.starts_with('-') ? 1 : 0;
  const std::size_t whole_end = SkipDigits(text, at);
  std::size_t end = whole_end;
  bool digits = whole_end > at;
  if (end < text.size() && text[end] == '.') {
    const std::size_t fraction_end = SkipDigits(text, end + 1);
    digits = digits || fraction_end > end + 1;
    end = fraction_end;
  }
  if (!digits) return false;
  if (end < text.size() && (text[end] == 'e' || text[end] == 'E')) {
    at = end + 1;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
    end = SkipDigits(text, at);
    if (end == at) return false;
  }
  return end == text.size();
}

// Exactly `digits` decimal digits at `text[at]`, no more than `limit`.
std::optional<std::uint8_t> Digits(std::string_view text, std::size_t at, std::size_t digits,
                                   int limit) {
  if (at + digits > text.size()) return std::nullopt;
  int value = 0;
  for (std::size_t i = at; i < at + digits; ++i) {
    if (!IsDigit(text[i])) return std::nullopt;
    value = value * 10 + (text[i] - '0');
  }
  if (value > limit) return std::nullopt;
  return static_cast<std::uint8_t>(value);
}

}  // namespace

std::optional<std::uint64_t> MomentCycles(double seconds) {
  if (!std::isfinite(seconds) || seconds < 0 || seconds > kLatestMomentSeconds) {
    return std::nullopt;
  }
  // At most a day, so the cycles fit with room to spare.
  return static_cast<std::uint64_t>(std::llround(seconds * static_cast<double>(kTimerClockHz)));
}

double MomentSeconds(std::uint64_t cycles) {
  return static_cast<double>(cycles) / static_cast<double>(kTimerClockHz);
}

std::optional<std::uint64_t> ParseMoment(std::string_view text) {
  if (!IsDecimal(text)) return std::nullopt;
  // The decimal point is the C locale's: the program never sets LC_NUMERIC. (The web build's
  // standard library has no std::from_chars for floating point.)
  const std::string copy(text);
  errno = 0;
  const double seconds = std::strtod(copy.c_str(), nullptr);
  if (errno == ERANGE) return std::nullopt;
  return MomentCycles(seconds);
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

std::optional<std::uint64_t> ParseLinkMoment(std::string_view text) {
  if (text.starts_with("npt:")) text.remove_prefix(4);
  // Up to two whole numbers before the seconds, each followed by a colon.
  std::uint64_t minutes = 0;
  int colons = 0;
  for (; colons < 2; ++colons) {
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos) break;
    const std::size_t end = SkipDigits(text, 0);
    if (end != colon || end == 0 || end > 5) return std::nullopt;
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < end; ++i) value = value * 10 + static_cast<unsigned>(text[i] - '0');
    minutes = minutes * 60 + value;
    text.remove_prefix(colon + 1);
  }
  // The seconds: no sign and no exponent, and under a minute after a colon.
  if (text.empty() || !IsDigit(text.front())) return std::nullopt;
  if (text.find_first_of("eE") != std::string_view::npos) return std::nullopt;
  const auto seconds = ParseMoment(text);
  if (!seconds || (colons > 0 && MomentSeconds(*seconds) >= 60.0)) return std::nullopt;
  return MomentCycles(static_cast<double>(minutes) * 60.0 + MomentSeconds(*seconds));
}

std::string MomentText(std::uint64_t cycles) {
  // Seven decimals place a moment within a twentieth of a cycle, so the nearest cycle is its
  // own; the zeros at the end say nothing.
  char text[32];
  std::snprintf(text, sizeof text, "%.7f", MomentSeconds(cycles));
  std::string shown(text);
  shown.erase(shown.find_last_not_of('0') + 1);
  if (shown.ends_with('.')) shown.pop_back();
  return shown;
}

std::string TimeOfDayText(const TimeOfDay& time) {
  char text[16];
  std::snprintf(text, sizeof text, "%02u:%02u:%02u.%02u", unsigned{time.hour},
                unsigned{time.minute}, unsigned{time.second}, unsigned{time.hundredth});
  return text;
}

}  // namespace fade
