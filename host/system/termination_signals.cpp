#include "host/system/termination_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <initializer_list>

namespace fade {
namespace {

volatile std::sig_atomic_t termination_requested = 0;
// Standard output's status flags as found; -1 before they are known.
volatile std::sig_atomic_t output_flags = -1;

extern "C" void OnTerminationSignal(int) {
  const int saved_errno = errno;
  termination_requested = 1;
  // From now on no write to standard output blocks: a write already blocked returns, having
  // been interrupted, and one about to start cannot block instead.
  if (output_flags >= 0) ::fcntl(STDOUT_FILENO, F_SETFL, output_flags | O_NONBLOCK);
  errno = saved_errno;
}

}  // namespace

void CatchTerminationSignals() {
  output_flags = ::fcntl(STDOUT_FILENO, F_GETFL);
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

void RestoreStandardOutputFlags() {
  if (output_flags >= 0) ::fcntl(STDOUT_FILENO, F_SETFL, output_flags);
}

}  // namespace fade
