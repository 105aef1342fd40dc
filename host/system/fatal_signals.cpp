#include "host/system/fatal_signals.h"

#include "host/system/exit_actions.h"

namespace fade {
namespace {

extern "C" void FinishThenDie(int signal) {
  RunExitActions();
  // Installed to reset itself: the signal now does what it would have done.
  ::raise(signal);
}

}  // namespace

void FinishOnFatalSignals() {
  struct sigaction action {};
  sigemptyset(&action.sa_mask);
  action.sa_handler = FinishThenDie;
  action.sa_flags = SA_RESETHAND;
  ForEachFatalSignal([&](int signal) {
    struct sigaction found {};
    if (::sigaction(signal, nullptr, &found) != 0 || found.sa_handler == SIG_IGN) return;
    ::sigaction(signal, &action, nullptr);
  });
}

}  // namespace fade
