#pragma once

#include <functional>
#include <string>

#include "console/console.h"
#include "machine/simulated_host.h"

namespace fade::testing {

// A simulated PC with the console on it.
struct Harness {
  explicit Harness(MachineConfig config = {}) : pc(std::move(config)), con(pc.machine) {}

  // Starts the program, runs `body` as its driver, then ends it normally.
  ExitStatus Run(const std::function<void()>& body) {
    return con.lifecycle.Run([&] {
      body();
      EndProgram();
    });
  }

  DisplayAdapter& display() { return pc.machine.display; }

  SimulatedPc pc;
  Console con;
};

// The characters of a screen row (1-based), trailing blanks kept.
inline std::string RowText(const DisplayAdapter& display, int row) {
  std::string text;
  for (int column = 0; column < display.columns(); ++column) {
    text += static_cast<char>(
        display.At(static_cast<std::uint8_t>(row - 1), static_cast<std::uint8_t>(column))
            .character);
  }
  return text;
}

// The cell at a 1-based row and column.
inline const Cell& CellAt(const DisplayAdapter& display, int row, int column) {
  return display.At(static_cast<std::uint8_t>(row - 1), static_cast<std::uint8_t>(column - 1));
}

// Whether every cell outside the given rows is blank (a space with no colour in graphics,
// a space in text).
inline bool IsBlank(const Cell& cell, bool text_mode) {
  return cell.character == ' ' && (text_mode || (cell.attribute == 0 && cell.background == 0));
}

inline bool ScreenIsBlank(const DisplayAdapter& display) {
  const bool text = display.mode().kind == DisplayKind::kText;
  for (const Cell& cell : display.cells()) {
    if (!IsBlank(cell, text)) return false;
  }
  return true;
}

}  // namespace fade::testing
