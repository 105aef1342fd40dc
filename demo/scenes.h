/*
 * Declares the scenes that the driver's script calls; those taking a FadeModule share its
 * module-level values across steps.
 */
#pragma once

#include <cstdint>
#include <string>

#include "console/console.h"
#include "demo/fade_module.h"

namespace fade {

void TitleScroll(Console& con, FadeModule& module);
void Fanfare(Console& con, FadeModule& module);
void TypedCredit(Console& con, FadeModule& module);
void KeyPrompt(Console& con);
void FadeLine(Console& con, const std::int16_t& row, const std::string& text);
void Dialogue(Console& con);
void TypedMotto(Console& con, FadeModule& module);

}  // namespace fade
