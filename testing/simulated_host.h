#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "machine/display_adapter.h"
#include "machine/host_interfaces.h"
#include "machine/machine.h"

namespace fade {

// A host made of data: the time of day stands still at what it is set to, standard input is
// a fixed string, and standard output is collected.
class SimulatedHost final : public HostServices {
 public:
  TimeOfDay time_of_day{12, 0, 0, 0};
  std::string standard_input;
  std::size_t input_read = 0;
  std::string standard_output;

  TimeOfDay LocalTime() override { return time_of_day; }
  void WriteStandardOutput(std::span<const std::uint8_t> bytes) override {
    standard_output.append(bytes.begin(), bytes.end());
  }
  std::optional<std::uint8_t> ReadStandardInput() override {
    if (input_read >= standard_input.size()) return std::nullopt;
    return static_cast<std::uint8_t>(standard_input[input_read++]);
  }
};

// A copy of the picture at one moment.
struct ScreenSnapshot {
  std::uint64_t at_cycles = 0;
  std::uint8_t display_mode = 0;
  std::uint8_t columns = 0;
  std::vector<Cell> cells;
  ColourRegisters colours{};

  static ScreenSnapshot Of(const DisplayAdapter& display, std::uint64_t at_cycles);
  // 1-based row and column.
  const Cell& At(int row, int column) const;
  std::string Row(int row) const;
  bool Blank() const;
};

// Keeps a copy of the picture at every refresh that shows a change, or only counts refreshes.
class FrameRecorder final : public FrameSink {
 public:
  explicit FrameRecorder(bool keep_frames = true) : keep_frames_(keep_frames) {}

  HostAnswer OnRefresh(const DisplayAdapter& display, std::uint64_t now_cycles) override;

  std::size_t refreshes() const { return refreshes_; }
  const std::vector<ScreenSnapshot>& frames() const { return frames_; }

 private:
  bool keep_frames_;
  std::size_t refreshes_ = 0;
  std::uint64_t last_generation_ = UINT64_MAX;
  std::vector<ScreenSnapshot> frames_;
};

// A whole simulated PC: its facts from a config, its outputs readable, keys that arrive at
// chosen machine times. A time limit keeps a test that would wait for ever from hanging.
class SimulatedPc {
 public:
  static constexpr std::uint64_t kDefaultTimeLimitCycles = 600 * kTimerClockHz;

  explicit SimulatedPc(MachineConfig config = {}, CostModel costs = CostModel{});

  // A key word pushed into the keyboard buffer at the given machine time.
  void QueueKeyAt(std::uint64_t at_cycles, KeyWord key);

  SimulatedHost host;
  Machine machine;

 private:
  static MachineConfig WithTimeLimit(MachineConfig config);
};

}  // namespace fade
