#pragma once

namespace fade {

// Work that must be done on every way out of the process, also those that skip the normal end
// (a lost display, an exception that escaped, a crash signal): finishing the sound file,
// giving the terminal back. Actions must be async-signal-safe.
using ExitAction = void (*)(void* context);

// Holds an action for as long as it lives (the normal end does the work itself, then drops it).
class ExitActionRegistration {
 public:
  ExitActionRegistration(ExitAction action, void* context);
  ~ExitActionRegistration();
  ExitActionRegistration(const ExitActionRegistration&) = delete;
  ExitActionRegistration& operator=(const ExitActionRegistration&) = delete;

 private:
  int slot_;
};

// Runs each registered action once. Async-signal-safe.
void RunExitActions();

}  // namespace fade
