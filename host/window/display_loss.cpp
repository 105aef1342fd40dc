#include "host/window/display_loss.h"

#include <X11/Xlib.h>
#include <unistd.h>

#include "host/system/exit_actions.h"
#include "host/system/termination_signals.h"

namespace fade {
namespace {

extern "C" int OnDisplayLost(Display*) {
  RunExitActions();
  RestoreStandardOutputFlags();
  constexpr char kLine[] = "fade: the connection to the display was lost\n";
  [[maybe_unused]] const ssize_t n = ::write(STDERR_FILENO, kLine, sizeof kLine - 1);
  ::_exit(kDisplayLostExitCode);
}

extern "C" int OnFailedRequest(Display*, XErrorEvent*) {
  return 0;
}

}  // namespace

void IgnoreFailedRequests() {
  XSetErrorHandler(OnFailedRequest);
}

void HandleDisplayLoss() {
  XSetIOErrorHandler(OnDisplayLost);
}

}  // namespace fade
