/*
 * Starts the program on one machine, runs the driver, and terminates it. The constructor fills
 * start-up hook slots 0 to 4. Run checks the system version and floating point, runs the start-up
 * and then the reset hooks, and calls the driver. It then turns a normal end, a fatal start-up
 * message or a run-time error into its own kind of ending. Every vector change goes through
 * Replace, which records the first value it sees, so Terminate and PutBackAll can restore it.
 * Flags read at start-up decide whether the key prompt is shown and where input comes from.
 */
#include "console/lifecycle.h"

#include <cstdio>

namespace fade {
namespace {

constexpr DosVersion kOldestSystem{2, 0};
constexpr DosVersion kOldestSupportedSystem{2, 10};
constexpr std::string_view kLineEnd = "\r\n";

// Where the console's own interrupt routines live.
constexpr FarPointer kDivideErrorRoutine{0x1000, 0x0010};
constexpr FarPointer kOverflowRoutine{0x1000, 0x0020};
constexpr FarPointer kCriticalErrorRoutine{0x1000, 0x0030};
constexpr FarPointer kFloatingPointRoutine{0x1000, 0x0040};
constexpr std::uint8_t kCoprocessorErrorVector = 0x75;

// The key prompt's busy pause: 200 rounds of 1,000 empty counting steps.
constexpr int kPromptPauseRounds = 200;
constexpr int kPromptPauseSteps = 1000;

// Machine model bytes whose keyboard services have the enhanced forms.
bool ModelHasEnhancedServices(std::uint8_t model) {
  return model == 0xFE || model <= 0xFC;
}

}  // namespace

Lifecycle::Lifecycle(Machine& machine, Screen& screen, Processor& processor)
    : machine_(machine), screen_(screen), processor_(processor) {
  hooks_.startup.Fill(hook_slots::kStartupDosVersion, [this] { CheckDosVersion(); });
  hooks_.startup.Fill(hook_slots::kStartupVectors, [this] { ReplaceErrorVectors(); });
  hooks_.startup.Fill(hook_slots::kStartupMachine, [this] { ReadMachine(); });
  hooks_.startup.Fill(hook_slots::kStartupStringSpace, [this] { ReserveStringSpace(); });
  hooks_.startup.Fill(hook_slots::kStartupRedirection, [this] { SetRedirection(); });
}

ExitStatus Lifecycle::Run(const std::function<void()>& driver) {
  // Below 2.0 nothing runs, no vector is touched, and the status carries no code. A 2.0 system
  // passes here but fails CheckDosVersion's 2.10 test.
  if (machine_.dos.version() < kOldestSystem) return ExitStatus{0, false};
  // Floating-point failure ends the run with code 255 before any hook runs.
  if (!SetUpFloatingPoint()) return ExitStatus{kFloatingPointNotLoadedExitCode};
  try {
    hooks_.startup.Run();
    hooks_.reset.Run();
    driver();
    EndProgram();
  } catch (const FatalStartup& fatal) {
    std::string report(kLineEnd);
    report += fatal.message;
    report += kLineEnd;
    machine_.dos.WriteStandardOutput(report);
    // A fatal start-up skips Terminate. Only the vectors replaced so far are put back, and no exit
    // hooks or screen restore run.
    PutBackAll();
  } catch (const ProgramEnd&) {
    // A normal end terminates without the key prompt.
    Terminate(false);
  } catch (const RunTimeError& error) {
    // The host may end the program while the report is written (its window closed): the
    // rest of the report and the key prompt are skipped, termination goes on.
    bool ended_by_host = false;
    try {
      WriteReport(error);
    } catch (const ProgramEnd&) {
      ended_by_host = true;
    }
    // The key prompt follows only a report written in full.
    Terminate(!ended_by_host);
  }
  return ExitStatus{0};
}

bool Lifecycle::SetUpFloatingPoint() {
  Dos& dos = machine_.dos;
  const auto no87 = dos.FindEnvironment("NO87");
  // NO87 in the environment turns the coprocessor off even when one is present. Its value minus
  // leading blanks is echoed, so " x" prints "x\r\n" and an all-blank value prints nothing.
  coprocessor_in_use_ = machine_.coprocessor.present && !no87;
  if (no87) {
    const auto first = no87->find_first_not_of(' ');
    if (first != std::string::npos) {
      dos.WriteStandardOutput(std::string(no87->substr(first)) + std::string(kLineEnd));
    }
  }
  if (coprocessor_in_use_ && !machine_.coprocessor.self_test_passes) {
    dos.WriteStandardOutput("\r\nrun-time error R6002\r\n- floating point not loaded\r\n");
    return false;
  }
  // This vector is replaced whether or not the coprocessor is in use.
  Replace(kCoprocessorErrorVector, kFloatingPointRoutine);
  return true;
}

void Lifecycle::CheckDosVersion() {
  if (machine_.dos.version() < kOldestSupportedSystem) {
    throw FatalStartup{"Requires DOS 2.10 or later"};
  }
}

void Lifecycle::ReplaceErrorVectors() {
  Replace(vectors::kDivideError, kDivideErrorRoutine);
  Replace(vectors::kOverflow, kOverflowRoutine);
  Replace(vectors::kCriticalError, kCriticalErrorRoutine);
}

void Lifecycle::ReadMachine() {
  const Keyboard& keyboard = machine_.keyboard;
  // Both the model byte and the keyboard must agree. For example, model 0xFD never gets enhanced
  // services.
  enhanced_keyboard_ =
      ModelHasEnhancedServices(keyboard.model_byte()) && keyboard.enhanced_keyboard();
  screen_.AdoptDisplay();
  found_screen_ = screen_.state();
  found_page_ = machine_.display.page();
  found_cursor_shape_ = machine_.display.cursor_shape();
  InterruptVectors& table = machine_.vectors;
  // Saved unchanged, so Terminate's PutBack restores their start-up values even if they change
  // later.
  saved_vectors_.try_emplace(vectors::kUserTimerTick, table.Get(vectors::kUserTimerTick));
  saved_vectors_.try_emplace(vectors::kKeyboard, table.Get(vectors::kKeyboard));
  Replace(vectors::kSpareTimer, table.Get(vectors::kTimer));
  Replace(vectors::kSpareKeyboard, table.Get(vectors::kKeyboard));
}

void Lifecycle::ReserveStringSpace() {
  if (!machine_.dos.string_space_available()) throw FatalStartup{"Out of memory"};
}

void Lifecycle::SetRedirection() {
  Dos& dos = machine_.dos;
  input_redirected_ = dos.DeviceOf(0) != HandleDevice::kConsole;
  output_redirected_ = dos.DeviceOf(1) != HandleDevice::kConsole;
  found_break_check_ = dos.break_check();
  // Break checking stays off for the run. Terminate restores the value found here.
  dos.SetBreakCheck(false);
}

void Lifecycle::WriteReport(const RunTimeError& error) {
  char address[16];
  // Each number becomes four hex digits, e.g. segment 0x1A2B and offset 42 give "1A2B:002A".
  std::snprintf(address, sizeof address, "%04X:%04X", error.where.segment, error.where.offset);
  std::string report(kLineEnd);
  report += RunTimeErrorMessage(error.number);
  report += " in ";
  report += "module ";
  report += kModuleName;
  report += " at address ";
  report += address;
  report += kLineEnd;
  machine_.dos.WriteStandardOutput(report);
}

void Lifecycle::Terminate(bool with_key_prompt) {
  // Exit hooks run before the prompt and before any restore.
  hooks_.exit.Run();
  if (with_key_prompt && !input_redirected_ && !output_redirected_) {
    try {
      KeyPrompt();
    } catch (const ProgramEnd&) {
      // The host ended the program during the wait: that ends the wait too.
    }
  }
  // The screen is restored only if the program used it.
  if (screen_.used()) screen_.RestoreAtExit(found_screen_, found_page_, found_cursor_shape_);
  PutBack(vectors::kUserTimerTick);
  PutBack(vectors::kKeyboard);
  PutBack(vectors::kSpareTimer);
  PutBack(vectors::kSpareKeyboard);
  machine_.timer.MaskTickInterrupt(false);
  machine_.dos.SetBreakCheck(found_break_check_);
  PutBack(vectors::kDivideError);
  PutBack(vectors::kOverflow);
  PutBack(vectors::kCriticalError);
  PutBack(kCoprocessorErrorVector);
}

void Lifecycle::KeyPrompt() {
  Dos& dos = machine_.dos;
  dos.WriteStandardOutput(kLineEnd);
  dos.WriteStandardOutput("Hit any key to return to system");
  // 200 x 1,000 = 200,000 counting steps pass through the processor before the wait for a key.
  for (int round = 0; round < kPromptPauseRounds; ++round) {
    volatile int step = 0;
    while (step < kPromptPauseSteps) {
      step = step + 1;
      processor_.CountingStep();
    }
  }
  dos.FlushKeyboardAndWaitKey();
  dos.WriteStandardOutput(kLineEnd);
}

void Lifecycle::Replace(std::uint8_t vector, FarPointer address) {
  // try_emplace keeps the first saved value, so replacing a vector twice still restores the
  // original.
  saved_vectors_.try_emplace(vector, machine_.vectors.Get(vector));
  machine_.vectors.Set(vector, address);
}

void Lifecycle::PutBack(std::uint8_t vector) {
  const auto it = saved_vectors_.find(vector);
  // Vectors never replaced, or already put back, are skipped, so a second PutBack changes nothing.
  if (it == saved_vectors_.end()) return;
  machine_.vectors.Set(vector, it->second);
  saved_vectors_.erase(it);
}

// Restores in ascending vector number, the map's order, until none is left.
void Lifecycle::PutBackAll() {
  while (!saved_vectors_.empty()) PutBack(saved_vectors_.begin()->first);
}

}  // namespace fade
