#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>

#include "machine/host_interfaces.h"

namespace fade {

// The progress line's text: a bar of the machine time done out of the total (when it is
// known), the seconds, and the speed against real time. It fits in fewer than `columns`
// columns, so that the cursor never wraps onto a new line: a narrower bar first, then less.
std::string ProgressText(std::uint64_t done_cycles, std::optional<std::uint64_t> total_cycles,
                         std::chrono::nanoseconds real_elapsed, std::size_t columns = 80);

// A one-line progress bar on a terminal for a run made faster than it plays: redrawn in place
// at most ten times a second as refreshes pass, and wiped at the end.
class ProgressLine final : public FrameSink {
 public:
  using Clock = std::function<std::chrono::nanoseconds()>;
  // The terminal's width, asked at each redraw (it may be resized meanwhile).
  using Columns = std::function<std::size_t()>;
  ProgressLine(std::FILE* terminal, std::optional<std::uint64_t> total_cycles, Clock clock,
               FrameSink& next, Columns columns = nullptr);

  HostAnswer OnRefresh(const DisplayAdapter& display, std::uint64_t now_cycles) override;
  // Wipes the line.
  void Finish();

 private:
  std::FILE* terminal_;
  std::optional<std::uint64_t> total_cycles_;
  Clock clock_;
  FrameSink& next_;
  Columns columns_;
  std::chrono::nanoseconds start_;
  std::chrono::nanoseconds last_drawn_;
  bool drawn_ = false;
};

}  // namespace fade
