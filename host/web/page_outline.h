#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "host/run/run_outline.h"
#include "host/run/run_value.h"

namespace fade {

// Computes the run of `inputs` as a whole and tells the page its timeline: where each scene
// starts, every text of `texts` with the moment it becomes readable (the same tracker as the
// page's live region), and the run's length. Nothing when the run does not end.
std::optional<RunOutline> TellOutline(const RunInputs& inputs, std::span<const std::string> texts);

// Tells the page the run's inputs as a link writes them, for a link to a moment of it.
void TellInputs(const RunInputs& inputs);

}  // namespace fade
