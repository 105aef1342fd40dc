#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "host/run/run_value.h"
#include "machine/host_interfaces.h"
#include "machine/machine_config.h"

namespace fade {

// The intro's scenes, in the order they come.
enum class Scene : std::uint8_t { kTitle, kFanfare, kCredit, kKeyPrompt, kDialogue, kMotto };

inline constexpr std::size_t kSceneCount = 6;

// Each scene's name as a viewer reads it on a timeline.
inline constexpr std::array<std::string_view, kSceneCount> kSceneNames = {
    "title", "fanfare", "credit", "key prompt", "dialogue", "motto"};

inline constexpr std::string_view SceneName(Scene scene) {
  return kSceneNames[static_cast<std::size_t>(scene)];
}

// A whole run as a timeline: when each scene starts and when the run ends, in machine time.
struct RunOutline {
  std::array<std::optional<std::uint64_t>, kSceneCount> scene_at_cycles{};
  std::uint64_t length_cycles = 0;
  // The key the run's timeline has: its inputs', else the one pressed at the prompt's first
  // poll.
  std::optional<std::uint64_t> key_at_cycles;
};

// Computes the run of `inputs` unpaced from its start to its end, with the key pressed at the
// prompt's first poll when it has none, and notes where each scene starts from what the
// machine shows and sounds: the first picture (the title), the first speaker note (the
// fanfare), the first letter after the title's screen is cleared (the credit), the prompt's
// text on the screen, the switch to the 256-colour mode (the dialogue) and the switch back to
// text mode (the motto). `also`, when given, sees every refresh too. Nothing when the run does
// not end within an hour.
std::optional<RunOutline> OutlineRun(const RunInputs& inputs, MachineConfig config,
                                     FrameSink* also = nullptr);

}  // namespace fade
