#pragma once

#include <functional>

namespace fade {

// Exit code of a run ended by an internal error (an exception nothing else caught).
inline constexpr int kInternalErrorExitCode = 70;

// Runs the program's body with one last error path: what escaped it (an exception, or one that
// ends the program through std::terminate) finishes what is being written and gives the
// terminal back (exit actions, and for an exception the destructors on its way out), then is
// reported in one `fade:` line, with kInternalErrorExitCode.
int RunWithLastErrorPath(const std::function<int()>& body);

}  // namespace fade
