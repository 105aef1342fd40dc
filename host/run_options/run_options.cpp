#include "host/run_options/run_options.h"

#include <cerrno>
#include <cmath>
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

}  // namespace fade
