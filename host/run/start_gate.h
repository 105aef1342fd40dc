#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include "machine/host_interfaces.h"
#include "sound/sound_sink.h"

namespace fade {

// Passes on the refreshes from the start moment on; before it the run is only computed, with
// nothing shown, and ends at once when asked to.
class StartGate final : public FrameSink {
 public:
  StartGate(std::uint64_t start_at_cycles, std::function<bool()> end_requested)
      : start_at_cycles_(start_at_cycles), end_requested_(std::move(end_requested)) {}

  void PassTo(FrameSink& next) { next_ = &next; }
  HostAnswer OnRefresh(const DisplayAdapter& display, std::uint64_t now_cycles) override;

 private:
  std::uint64_t start_at_cycles_;
  std::function<bool()> end_requested_;
  FrameSink* next_ = nullptr;
};

// Passes on the samples from `first_sample` on; the ones before it are dropped.
class SoundFrom final : public SoundSink {
 public:
  SoundFrom(std::uint64_t first_sample, SoundSink& next) : to_skip_(first_sample), next_(next) {}
  void OnSamples(std::span<const std::int16_t> samples) override;

 private:
  std::uint64_t to_skip_;
  SoundSink& next_;
};

}  // namespace fade
