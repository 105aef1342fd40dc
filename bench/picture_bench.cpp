// One picture: rasterised for the window, and diffed for the terminal.
#include <benchmark/benchmark.h>

#include <string>

#include "host/terminal/terminal_frame.h"
#include "host/terminal/terminal_view.h"
#include "machine/display_adapter.h"
#include "machine/machine_config.h"
#include "machine/rasteriser.h"

namespace fade {
namespace {

// A screen of the mode, filled with text in changing colours.
DisplayAdapter FilledScreen(std::uint8_t mode) {
  DisplayAdapter display(DisplayConfig{});
  display.SetMode(mode);
  for (std::uint8_t row = 0; row < display.rows(); ++row) {
    display.SetCursorPosition(row, 0);
    display.WriteCharacterAtCursor(static_cast<std::uint8_t>('A' + row % 26),
                                   static_cast<std::uint8_t>(1 + row % 15), display.columns());
  }
  return display;
}

void RasteriseOneFrame(benchmark::State& state) {
  const DisplayAdapter display = FilledScreen(static_cast<std::uint8_t>(state.range(0)));
  Picture picture;
  for (auto _ : state) {
    Rasterise(display, true, picture);
    benchmark::DoNotOptimize(picture.pixels.data());
  }
}
BENCHMARK(RasteriseOneFrame)->Arg(0x12)->Arg(0x13)->Arg(0x11)->Arg(0x03);

// One frame that differs from the last in one row, as a typed letter does.
void TerminalFrameDiff(benchmark::State& state) {
  DisplayAdapter display = FilledScreen(0x12);
  TerminalView view(ColourDepth::kTrueColour, TerminalSize{100, 40});
  const TerminalFrame first = CaptureFrame(display, true);
  display.SetCursorPosition(0, 5);
  display.WriteCharacterAtCursor('z', 15, 1);
  const TerminalFrame second = CaptureFrame(display, true);
  view.Show(first);
  bool flip = false;
  for (auto _ : state) {
    const std::string bytes = view.Show(flip ? first : second);
    benchmark::DoNotOptimize(bytes.data());
    flip = !flip;
  }
}
BENCHMARK(TerminalFrameDiff);

}  // namespace
}  // namespace fade
