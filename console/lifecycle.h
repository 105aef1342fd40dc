#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "console/hook_lists.h"
#include "console/processor.h"
#include "console/run_time_error.h"
#include "console/screen.h"
#include "machine/machine.h"

namespace fade {

// How the program left: with an exit code, or (on a system too old for codes) without one.
struct ExitStatus {
  int code = 0;
  bool has_code = true;
  friend bool operator==(const ExitStatus&, const ExitStatus&) = default;
};

inline constexpr int kFloatingPointNotLoadedExitCode = 255;

// The module name every run-time error report carries, blank-padded to eight characters.
inline constexpr std::string_view kModuleName = "FADE    ";

// Start-up, termination and run-time error reports.
class Lifecycle {
 public:
  Lifecycle(Machine& machine, Screen& screen, Processor& processor);

  HookLists& hooks() { return hooks_; }

  // Starts the program, runs the driver once, and terminates; returns how the program ended.
  ExitStatus Run(const std::function<void()>& driver);

  // Facts fixed at start-up.
  bool input_redirected() const { return input_redirected_; }
  bool output_redirected() const { return output_redirected_; }
  bool enhanced_keyboard() const { return enhanced_keyboard_; }
  bool coprocessor_in_use() const { return coprocessor_in_use_; }

 private:
  // Start-up conditions that end the program with a bare report.
  struct FatalStartup {
    std::string_view message;
  };

  bool SetUpFloatingPoint();
  void CheckDosVersion();
  void ReplaceErrorVectors();
  void ReadMachine();
  void ReserveStringSpace();
  void SetRedirection();
  void WriteReport(const RunTimeError& error);
  void Terminate(bool with_key_prompt);
  void KeyPrompt();
  void Replace(std::uint8_t vector, FarPointer address);
  void PutBack(std::uint8_t vector);
  void PutBackAll();

  Machine& machine_;
  Screen& screen_;
  Processor& processor_;
  HookLists hooks_;
  std::map<std::uint8_t, FarPointer> saved_vectors_;
  ScreenState found_screen_{};
  std::uint8_t found_page_ = 0;
  std::uint16_t found_cursor_shape_ = 0;
  bool found_break_check_ = false;
  bool input_redirected_ = false;
  bool output_redirected_ = false;
  bool enhanced_keyboard_ = false;
  bool coprocessor_in_use_ = false;
};

// The normal end of the program: termination, exit code 0. Does not return.
[[noreturn]] inline void EndProgram() {
  throw ProgramEnd{};
}

}  // namespace fade
