#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace fade {

class DisplayAdapter;

// Local time of day as the operating system's time service gives it.
struct TimeOfDay {
  std::uint8_t hour = 0;
  std::uint8_t minute = 0;
  std::uint8_t second = 0;
  std::uint8_t hundredth = 0;
};

// What the real computer (or a test) supplies to the machine's operating system.
class HostServices {
 public:
  virtual ~HostServices() = default;
  virtual TimeOfDay LocalTime() = 0;
  // Bytes that leave the program on standard output when it is not the emulated console.
  virtual void WriteStandardOutput(std::span<const std::uint8_t> bytes) = 0;
  // The next byte of redirected standard input; nothing when the input is exhausted.
  virtual std::optional<std::uint8_t> ReadStandardInput() = 0;
};

// Receives the picture at every display refresh. The default shows nothing.
class FrameSink {
 public:
  virtual ~FrameSink() = default;
  virtual void OnRefresh(const DisplayAdapter& display, std::uint64_t now_cycles) = 0;
};

class NullFrameSink final : public FrameSink {
 public:
  void OnRefresh(const DisplayAdapter&, std::uint64_t) override {}
};

// Receives what the speaker plays: 48 kHz mono samples, in order from machine time 0.
class SoundSink {
 public:
  virtual ~SoundSink() = default;
  virtual void OnSamples(std::span<const std::int16_t> samples) = 0;
};

}  // namespace fade
