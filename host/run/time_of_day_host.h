#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "machine/clock.h"
#include "machine/host_interfaces.h"

namespace fade {

// This computer's services with the clock the program reads set: it shows `start` at machine
// time 0 and runs on with machine time, so a run reads the same time of day every time.
class TimeOfDayHost final : public HostServices {
 public:
  TimeOfDayHost(HostServices& host, TimeOfDay start) : host_(host), start_(start) {}

  // The clock whose time is added to the start; until then the start is shown.
  void Follow(const MachineClock& clock) { clock_ = &clock; }

  TimeOfDay LocalTime() override;
  void WriteStandardOutput(std::span<const std::uint8_t> bytes) override {
    host_.WriteStandardOutput(bytes);
  }
  std::optional<std::uint8_t> ReadStandardInput() override { return host_.ReadStandardInput(); }
  bool StandardInputReady() override { return host_.StandardInputReady(); }

 private:
  HostServices& host_;
  TimeOfDay start_;
  const MachineClock* clock_ = nullptr;
};

}  // namespace fade
