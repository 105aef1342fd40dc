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
  // Whether reading standard input now would not wait: a byte or the end is there. A host
  // whose time goes on while the program waits for input (a paced run) says false until then,
  // and the machine's time passes meanwhile; one that says true lets the read wait instead,
  // with machine time standing still.
  virtual bool StandardInputReady() { return true; }
};

// What the host answers at a display refresh: go on, or end the program (its window closed,
// a termination signal). An end runs the program's normal termination.
enum class HostAnswer : std::uint8_t { kGoOn, kEndProgram };

// The host's turn at every display refresh: it sees the picture, delivers keys and may wait
// for real time there. The default shows nothing and lets the run go on.
class FrameSink {
 public:
  virtual ~FrameSink() = default;
  virtual HostAnswer OnRefresh(const DisplayAdapter& display, std::uint64_t now_cycles) = 0;
};

class NullFrameSink final : public FrameSink {
 public:
  HostAnswer OnRefresh(const DisplayAdapter&, std::uint64_t) override { return HostAnswer::kGoOn; }
};

}  // namespace fade
