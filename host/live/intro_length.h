#pragma once

#include <cstdint>
#include <optional>

#include "host/live/options.h"
#include "machine/machine_config.h"

namespace fade {

// How long the intro runs in machine time on a machine of `config` with the options' keys and
// time of day, found by running it once with nothing attached (a fraction of a second).
// Nothing when no key is set to pass the prompt, or it would not end within an hour.
std::optional<std::uint64_t> IntroLength(const Options& options, MachineConfig config);

}  // namespace fade
