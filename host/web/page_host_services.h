#pragma once

#include <optional>

#include "machine/host_interfaces.h"

namespace fade {

// The page's side of the machine: the time of day from the browser's clock, standard output to
// the browser's console, no redirected input.
class PageHostServices final : public HostServices {
 public:
  TimeOfDay LocalTime() override;
  void WriteStandardOutput(std::span<const std::uint8_t> bytes) override;
  std::optional<std::uint8_t> ReadStandardInput() override { return std::nullopt; }
};

}  // namespace fade
