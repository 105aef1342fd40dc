#pragma once

namespace fade {

// SIGTERM, SIGINT and SIGHUP no longer kill the process: they ask for the program to end
// through its normal termination (speaker off, screen restored, exit code 0).
void CatchTerminationSignals();
bool TerminationRequested();

}  // namespace fade
