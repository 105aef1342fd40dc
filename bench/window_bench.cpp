// From nothing to the first picture in a window: opening it, and showing the intro's first
// frame. Needs a graphical display (run under xvfb-run); skipped without one.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "host/window/window_front_end.h"
#include "machine/display_adapter.h"
#include "machine/machine_config.h"

namespace fade {
namespace {

void WindowOpenToFirstFrame(benchmark::State& state) {
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
    state.SkipWithError("no graphical display (run under xvfb-run)");
    return;
  }
  // The intro's first frame: the 640 x 480 mode, blank.
  DisplayAdapter display(DisplayConfig{});
  display.SetMode(0x12);
  for (auto _ : state) {
    FrontEndRequest request;
    request.paced = false;
    std::string error;
    auto window = OpenWindowFrontEnd(request, error);
    if (!window) {
      state.SkipWithError(error.c_str());
      return;
    }
    window->Show(display, true);
    state.PauseTiming();
    window.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(WindowOpenToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace fade
