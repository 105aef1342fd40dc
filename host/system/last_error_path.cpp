#include "host/system/last_error_path.h"

#include <unistd.h>

#include <cstdio>
#include <exception>
#include <string>

#include "host/system/exit_actions.h"
#include "host/system/terminal_text.h"
#include "host/system/termination_signals.h"

namespace fade {
namespace {

void FinishWhatIsHeld() {
  RunExitActions();
  RestoreStandardOutputFlags();
}

void Report(const std::string& what) {
  FinishWhatIsHeld();
  std::fprintf(stderr, "fade: internal error: %s\n", TerminalSafe(what).c_str());
}

// An exception that cannot be caught here (thrown through a noexcept function, or on another
// thread): no unwinding, so the exit actions do all the finishing.
[[noreturn]] void OnTerminate() {
  FinishWhatIsHeld();
  constexpr char kLine[] = "fade: internal error: the program cannot go on\n";
  [[maybe_unused]] const ssize_t n = ::write(STDERR_FILENO, kLine, sizeof kLine - 1);
  ::_exit(kInternalErrorExitCode);
}

}  // namespace

int RunWithLastErrorPath(const std::function<int()>& body) {
  std::set_terminate(OnTerminate);
  try {
    return body();
  } catch (const std::exception& e) {
    Report(e.what());
  } catch (...) {
    Report("an exception of unknown kind");
  }
  return kInternalErrorExitCode;
}

}  // namespace fade
