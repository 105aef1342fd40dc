#pragma once

namespace fade {

// SIGTERM, SIGINT and SIGHUP no longer kill the process: they ask for the program to end
// through its normal termination (speaker off, screen restored, exit code 0). Those the parent
// left ignored stay ignored.
void CatchTerminationSignals();
bool TerminationRequested();

}  // namespace fade
