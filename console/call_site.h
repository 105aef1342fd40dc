#pragma once

#include <cstdint>
#include <source_location>

namespace fade {

// Where in the program a console operation was called from.
using CallSite = std::source_location;

// The place a run-time error report names: two 16-bit numbers. The first identifies the source
// file of the failing call (a hash of its name), the second is the line of the call.
struct CodeLocation {
  std::uint16_t segment = 0;
  std::uint16_t offset = 0;
  friend constexpr bool operator==(CodeLocation, CodeLocation) = default;
};

CodeLocation LocationOf(const CallSite& site);

}  // namespace fade
