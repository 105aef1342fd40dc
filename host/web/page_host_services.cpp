/*
 * Answers the machine's host requests through the page's imports, using a fixed time of day when
 * one is set.
 */
#include "host/web/page_host_services.h"

#include "host/web/page_imports.h"

namespace fade {

TimeOfDay PageHostServices::LocalTime() {
  if (fixed_time_of_day_) return *fixed_time_of_day_;
  // The value is cast to unsigned before shifting, and each uint8_t cast keeps only the low byte.
  const auto packed = static_cast<unsigned>(fade_page_time_of_day());
  return TimeOfDay{static_cast<std::uint8_t>(packed >> 24), static_cast<std::uint8_t>(packed >> 16),
                   static_cast<std::uint8_t>(packed >> 8), static_cast<std::uint8_t>(packed)};
}

void PageHostServices::WriteStandardOutput(std::span<const std::uint8_t> bytes) {
  fade_page_standard_output(bytes.data(), static_cast<int>(bytes.size()));
}

}  // namespace fade
