#include "host/system/termination_signals.h"

#include <csignal>
#include <initializer_list>

namespace fade {
namespace {

volatile std::sig_atomic_t termination_requested = 0;

extern "C" void OnTerminationSignal(int) {
  termination_requested = 1;
}

}  // namespace

void CatchTerminationSignals() {
  struct sigaction action {};
  action.sa_handler = OnTerminationSignal;
  sigemptyset(&action.sa_mask);
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    // A signal the parent left ignored stays ignored: `nohup fade` survives a hang-up.
    struct sigaction found {};
    if (sigaction(signal, nullptr, &found) == 0 && found.sa_handler == SIG_IGN) continue;
    sigaction(signal, &action, nullptr);
  }
}

bool TerminationRequested() {
  return termination_requested != 0;
}

}  // namespace fade
