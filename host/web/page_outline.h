#pragma once

#include <cstdint>
#include <optional>

#include "host/run/run_outline.h"
#include "host/run/run_value.h"

namespace fade {

// Computes the run of `inputs` as a whole, returning to the browser between frames, and tells
// the page its timeline: where each scene starts, and the run's length. Nothing when the run
// does not end.
std::optional<RunOutline> TellOutline(const RunInputs& inputs);

// Tells the page the run's inputs as a link writes them, for a link to a moment of it; the
// transcript is of this run from now on.
void TellInputs(const RunInputs& inputs);

}  // namespace fade

extern "C" {
// Tells the page every text of the run last told with the moment it becomes readable (the same
// tracker as the page's live region): a whole run computed with its captions, so only when the
// page shows the transcript.
void fade_tell_transcript();
}
