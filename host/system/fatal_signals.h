#pragma once

#include <array>
#include <csignal>

namespace fade {

// Signals whose default action ends the process, other than those that ask for the normal
// termination (SIGTERM, SIGINT, SIGHUP). The real-time signals end it too (ForEachFatalSignal
// adds them).
inline constexpr std::array<int, 18> kNamedFatalSignals = {
    SIGQUIT, SIGSEGV, SIGABRT, SIGBUS,  SIGFPE,    SIGILL,  SIGTRAP, SIGSYS,  SIGXCPU,
    SIGXFSZ, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGPOLL, SIGPIPE, SIGPWR,
};

template <typename Each>
void ForEachFatalSignal(Each each) {
  for (const int signal : kNamedFatalSignals) each(signal);
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) each(signal);
}

// Before any of those signals takes its course, whatever the front end, the process's exit
// actions run: the sound file gets its sizes, a terminal its modes back. What the parent left
// ignored stays ignored.
void FinishOnFatalSignals();

}  // namespace fade
