#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace fade::testing {

// The golden run: the whole intro headless and unpaced on the simulated PC, at a fixed time of
// day, with a key at a fixed machine time.
inline constexpr std::uint64_t kGoldenKeyAtCycles = 10 * 1'193'180;

// One line per change a viewer could notice, in the order of machine time: each refresh that
// shows a different screen (its mode and hashes of the cells and of the colours), and each
// change of the speaker (its new divisor, or silence).
std::vector<std::string> GoldenRunLog();

}  // namespace fade::testing
