#include "host/window/display_loss.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <atomic>

namespace fade {
namespace {

std::atomic<bool> display_lost{false};

// Xlib calls this, then the exit handler below, where it would otherwise end the process.
extern "C" int OnDisplayLost(Display*) {
  display_lost = true;
  return 0;
}

// Returning leaves the connection marked dead: from now on Xlib's calls on it do nothing, so
// the window's library goes on harmlessly until the run has ended through its normal
// termination, its files finished.
extern "C" void GoOnWithoutDisplay(Display*, void*) {}

extern "C" int OnFailedRequest(Display*, XErrorEvent*) {
  return 0;
}

}  // namespace

void IgnoreFailedRequests() {
  XSetErrorHandler(OnFailedRequest);
}

void HandleDisplayLoss(SDL_Window* window) {
  SDL_SysWMinfo system{};
  SDL_VERSION(&system.version);
  if (SDL_GetWindowWMInfo(window, &system) != SDL_TRUE || system.subsystem != SDL_SYSWM_X11) return;
  XSetIOErrorHandler(OnDisplayLost);
  XSetIOErrorExitHandler(system.info.x11.display, GoOnWithoutDisplay, nullptr);
}

bool DisplayLost() {
  return display_lost;
}

}  // namespace fade
