#pragma once

namespace fade {

// SIGTERM, SIGINT and SIGHUP no longer kill the process: they ask for the program to end
// through its normal termination (speaker off, screen restored, exit code 0). Those the parent
// left ignored stay ignored. Once asked, standard output no longer blocks, so that a write to
// output nobody takes (stopped with Ctrl-S, a full pipe) cannot hold the end up.
void CatchTerminationSignals();
// Async-signal-safe.
bool TerminationRequested();
// Gives standard output back its flags as found. Async-signal-safe.
void RestoreStandardOutputFlags();

}  // namespace fade
