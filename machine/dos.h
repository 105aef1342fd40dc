#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "machine/clock.h"
#include "machine/cost_model.h"
#include "machine/display_adapter.h"
#include "machine/end_request.h"
#include "machine/host_interfaces.h"
#include "machine/keyboard.h"
#include "machine/machine_config.h"

namespace fade {

// The operating system's services the program uses.
class Dos {
 public:
  Dos(const MachineConfig& config, HostServices& host, DisplayAdapter& display, Keyboard& keyboard,
      MachineClock& clock, const CostModel& costs, const EndRequest& end_request);

  DosVersion version() const { return version_; }
  // The value of an environment variable, exactly as stored after its "=".
  std::optional<std::string> FindEnvironment(std::string_view name) const;
  // Device information of handle 0 (standard input) or 1 (standard output).
  HandleDevice DeviceOf(int handle) const;
  TimeOfDay GetTime() { return host_.LocalTime(); }

  // Direct console output: to the screen through the teletype when standard output is the
  // console, otherwise out of the program as bytes.
  void WriteStandardOutput(std::string_view bytes);
  // One byte of standard input; nothing at its end, or when the host asks for the end while
  // the program waits for one. The wait takes machine time when the host's time goes on.
  std::optional<std::uint8_t> ReadStandardInput();
  // Empties the keyboard buffer, then waits for one key and returns it without echo; nothing
  // when the host asks for the end during the wait.
  std::optional<KeyWord> FlushKeyboardAndWaitKey();

  bool break_check() const { return break_check_; }
  void SetBreakCheck(bool on) { break_check_ = on; }

  // Memory from the system: a segment, or nothing when not enough is free.
  std::optional<std::uint16_t> AllocateMemory(std::size_t bytes);
  // Gives a block back; false when the segment names no block of the program's.
  bool FreeMemory(std::uint16_t segment);
  std::size_t blocks_allocated() const { return blocks_.size(); }

  bool string_space_available() const { return string_space_available_; }

 private:
  // The teletype's colour for console output in a graphics mode.
  static constexpr std::uint8_t kConsoleGraphicsColour = 7;

  DosVersion version_;
  std::vector<std::string> environment_;
  HandleDevice standard_input_;
  HandleDevice standard_output_;
  bool console_on_screen_;
  bool break_check_;
  bool string_space_available_;
  std::size_t free_memory_bytes_;
  std::map<std::uint16_t, std::size_t> blocks_;
  std::uint16_t next_segment_ = 0x2000;
  HostServices& host_;
  DisplayAdapter& display_;
  Keyboard& keyboard_;
  MachineClock& clock_;
  const CostModel& costs_;
  const EndRequest& end_request_;
};

}  // namespace fade
