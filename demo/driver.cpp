/*
 * Runs the intro as a fixed table of named steps, each called in order with the console and one
 * FadeModule that carries values between steps; RunIntro builds the console and hands RunDriver to
 * the lifecycle's Run, whose result is the exit status.
 */
#include "demo/driver.h"

#include "demo/scenes.h"

namespace fade {

const std::array<ScriptStep, 11> kScript = {{
    {"SetScreenMode(12)", [](Console& con, FadeModule&) { con.screen.SetScreenMode(12); }},
    {"TitleScroll", TitleScroll},
    {"ClearScreen", [](Console& con, FadeModule&) { con.screen.ClearScreen(); }},
    {"Fanfare", Fanfare},
    {"TypedCredit", TypedCredit},
    {"KeyPrompt", [](Console& con, FadeModule&) { KeyPrompt(con); }},
    {"ClearScreen", [](Console& con, FadeModule&) { con.screen.ClearScreen(); }},
    {"Dialogue", [](Console& con, FadeModule&) { Dialogue(con); }},
    {"Closing",
     [](Console& con, FadeModule&) {
       // Mode 11 is passed through on the way to text mode; nothing is drawn in it.
       con.screen.ClearScreen();
       con.screen.SetScreenMode(11);
       con.screen.ClearScreen();
       con.screen.SetScreenMode(0);
       con.screen.ClearScreen();
     }},
    {"TypedMotto", TypedMotto},
    {"EndProgram", [](Console&, FadeModule&) { EndProgram(); }},
}};

void RunDriver(Console& con) {
  FadeModule module;
  for (const ScriptStep& step : kScript) step.run(con, module);
  // The closing call repeats step 11, so RunDriver ends through EndProgram even without the
  // script's last step.
  EndProgram();
}

ExitStatus RunIntro(Machine& machine) {
  Console con(machine);
  return con.lifecycle.Run([&con] { RunDriver(con); });
}

}  // namespace fade
