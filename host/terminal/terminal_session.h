#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "host/system/exit_actions.h"
#include "host/terminal/terminal_view.h"

namespace fade {

// The program's hold on its terminal, given back exactly once on every way out: at the end,
// when the session is destroyed (an exception), on SIGQUIT, a crash signal and every other
// signal whose default action ends the process (restored, then the signal takes its course;
// one the parent left ignored stays ignored), and for the length of a suspension (SIGTSTP; SIGCONT
// takes the terminal again and asks for a redraw). SIGTERM, SIGHUP and SIGINT end the program
// through its normal termination instead, which ends here too.
//
// Only one session exists at a time: the signal handlers share its state.
class TerminalSession {
 public:
  enum class Use {
    kFullScreen,  // the alternate screen with the cursor hidden, and raw keys when input is a
                  // terminal
    kKeysOnly,    // raw keys only; the screen is left alone
  };

  // Takes the terminal: `output_fd` must be a terminal for full screen, `input_fd` for keys
  // only. Nothing, with the reason in `error`, when that cannot be done.
  static std::unique_ptr<TerminalSession> Open(int input_fd, int output_fd, Use use,
                                               std::string& error);
  ~TerminalSession();
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  // Gives the terminal back as it was found; later calls do nothing.
  void Restore();

  // Writes all of `bytes` to the output in one write where the terminal takes them at once.
  void Write(std::string_view bytes) const;
  TerminalSize Size() const;
  int input_fd() const { return input_fd_; }
  bool raw_input() const { return raw_input_; }

  // Whether the terminal was resized, or taken back after a suspension, since the last call.
  bool TakeResized();
  bool TakeResumed();

 private:
  TerminalSession(int input_fd, int output_fd, bool raw_input)
      : input_fd_(input_fd), output_fd_(output_fd), raw_input_(raw_input) {}

  int input_fd_;
  int output_fd_;
  bool raw_input_;
  bool restored_ = false;
  std::optional<ExitActionRegistration> give_back_on_exit_;
};

}  // namespace fade
