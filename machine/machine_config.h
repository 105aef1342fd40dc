#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "machine/display_adapter.h"

namespace fade {

struct DosVersion {
  std::uint8_t major = 6;
  std::uint8_t minor = 22;
  friend constexpr auto operator<=>(DosVersion, DosVersion) = default;
};

// What a standard handle is connected to, as the operating system's device information tells.
enum class HandleDevice : std::uint8_t {
  kConsole,      // the console input or output device
  kFile,         // a disk file
  kOtherDevice,  // a character device that is not the console (the null device, a pipe)
};

// Every fact of the machine the program may meet, with the values of a usual colour VGA PC.
struct MachineConfig {
  DosVersion dos_version{};
  std::vector<std::string> environment;  // "NAME=value" entries
  HandleDevice standard_input = HandleDevice::kConsole;
  HandleDevice standard_output = HandleDevice::kConsole;
  // Whether the console device is the emulated screen. When it is not (nothing shows the
  // screen), console output leaves the program as bytes like redirected output does.
  bool console_on_screen = true;
  bool break_check = false;
  std::uint8_t model_byte = 0xFC;  // an AT-class machine
  bool enhanced_keyboard = true;
  bool coprocessor_present = true;
  bool coprocessor_self_test_passes = true;
  DisplayConfig display = DisplayConfig::Vga();
  bool string_space_available = true;          // room in the data segment for strings
  std::size_t free_memory_bytes = 512 * 1024;  // what the system can still hand out
  // Simulations only: machine time after which a run is abandoned (a test that waits forever).
  std::optional<std::uint64_t> time_limit_cycles;
};

}  // namespace fade
