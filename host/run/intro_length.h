#pragma once

#include <cstdint>
#include <optional>

#include "host/run/run_value.h"
#include "machine/machine_config.h"

namespace fade {

// How long a run lasts in machine time on a machine of `config`, found by computing it once
// with nothing attached (a few milliseconds). Nothing when it would wait for a person at the
// key prompt, or not end within an hour.
std::optional<std::uint64_t> IntroLength(const RunValue& value, MachineConfig config);

}  // namespace fade
