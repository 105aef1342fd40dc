#pragma once

#include "console/console.h"
#include "demo/fade_module.h"

namespace fade {

// 1,000 counting steps on a fresh counter: the pause after each title frame.
void ShortPause(Console& con);
// 8,000 counting steps on the module's typing counter: the pause after each typed letter.
void TypeDelay(Console& con, FadeModule& module);

}  // namespace fade
