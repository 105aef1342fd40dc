#include "host/terminal/terminal_session.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>

#include "host/system/exit_actions.h"
#include "host/system/fatal_signals.h"
#include "host/system/output_writer.h"
#include "host/system/resumptions.h"

namespace fade {
namespace {

// Alternate screen (with the cursor saved), autowrap off so the bottom right cell can be
// written without scrolling, cursor hidden; and the way back.
constexpr std::string_view kEnterFullScreen = "\x1b[?1049h\x1b[?7l\x1b[?25l";
constexpr std::string_view kLeaveFullScreen = "\x1b[0m\x1b[?7h\x1b[?25h\x1b[?1049l";

// Besides the fatal signals (the terminal is restored, then they take their course).
constexpr std::array<int, 3> kOtherSignals = {SIGTSTP, SIGCONT, SIGWINCH};

// Everything the signal handlers need, fixed before they are installed: they only write a
// prepared string and set terminal attributes, both async-signal-safe.
struct SharedState {
  volatile std::sig_atomic_t active = 0;
  volatile std::sig_atomic_t resized = 0;
  volatile std::sig_atomic_t resumed = 0;
  volatile std::sig_atomic_t stopping = 0;  // within the SIGTSTP handler
  int input_fd = -1;
  int output_fd = -1;
  bool raw_input = false;
  termios found{};
  termios raw{};
  std::string_view enter;
  std::string_view leave;
  // What each signal did before the session, for those it took over.
  std::array<struct sigaction, NSIG> previous{};
  std::array<bool, NSIG> taken{};
};
SharedState state;

// How long giving the terminal back waits for it to take the leave sequence: a terminal opened
// without blocking or stopped (Ctrl-S) may be slow to, and a stopped one may never.
constexpr int kLeaveWaitMs = 2000;

// Both are called from signal handlers.
void TakeTerminal() {
  if (state.raw_input) ::tcsetattr(state.input_fd, TCSANOW, &state.raw);
  WriteAll(state.output_fd, state.enter.data(), state.enter.size());
}
void GiveBackTerminal() {
  // The wait is bounded even for a terminal that blocks: it is written without blocking, with
  // its own flags put back afterwards. Setting the modes needs no output.
  const int flags = ::fcntl(state.output_fd, F_GETFL);
  if (flags >= 0) ::fcntl(state.output_fd, F_SETFL, flags | O_NONBLOCK);
  WriteAll(state.output_fd, state.leave.data(), state.leave.size(), kLeaveWaitMs);
  if (flags >= 0) ::fcntl(state.output_fd, F_SETFL, flags);
  if (state.raw_input) ::tcsetattr(state.input_fd, TCSANOW, &state.found);
}

// Gives the terminal back on a way out that skips the normal end.
void GiveBackOnExit(void*) {
  if (!state.active) return;
  state.active = 0;
  GiveBackTerminal();
}

extern "C" void OnFatalSignal(int signal) {
  // The terminal, and whatever else is held (the sound file), is finished first.
  RunExitActions();
  GiveBackOnExit(nullptr);
  // The handler was installed to reset itself: the signal now does what it would have done.
  ::raise(signal);
}

extern "C" void OnStopSignal(int) {
  const int saved_errno = errno;
  if (!state.active) return;
  state.stopping = 1;
  GiveBackTerminal();
  struct sigaction stop {};
  struct sigaction ours {};
  stop.sa_handler = SIG_DFL;
  sigemptyset(&stop.sa_mask);
  ::sigaction(SIGTSTP, &stop, &ours);
  sigset_t unblock;
  sigemptyset(&unblock);
  sigaddset(&unblock, SIGTSTP);
  ::sigprocmask(SIG_UNBLOCK, &unblock, nullptr);
  // Stops here until SIGCONT. In an orphaned process group the stop is discarded and this
  // returns at once: either way the terminal is taken again now.
  ::raise(SIGTSTP);
  ::sigaction(SIGTSTP, &ours, nullptr);
  state.stopping = 0;
  TakeTerminal();
  state.resumed = 1;
  errno = saved_errno;
}

// SIGCONT without a SIGTSTP of ours (after SIGSTOP, or a stray one): the terminal may have
// been changed meanwhile, so it is taken again.
extern "C" void OnContinueSignal(int) {
  const int saved_errno = errno;
  NoteResumed();
  if (state.active && !state.stopping) {
    TakeTerminal();
    state.resumed = 1;
  }
  errno = saved_errno;
}

extern "C" void OnResizeSignal(int) {
  state.resized = 1;
}

sigset_t SessionSignals() {
  sigset_t set;
  sigemptyset(&set);
  ForEachFatalSignal([&](int signal) { sigaddset(&set, signal); });
  for (const int signal : kOtherSignals) sigaddset(&set, signal);
  return set;
}

// Keeps the session's signals away while the shared state changes.
class SignalBlock {
 public:
  SignalBlock() {
    const sigset_t set = SessionSignals();
    ::sigprocmask(SIG_BLOCK, &set, &previous_);
  }
  ~SignalBlock() { ::sigprocmask(SIG_SETMASK, &previous_, nullptr); }
  SignalBlock(const SignalBlock&) = delete;
  SignalBlock& operator=(const SignalBlock&) = delete;

 private:
  sigset_t previous_{};
};

// Takes the signal over, unless it is ignored: what the parent left ignored (nohup) stays so.
void Take(int signal, const struct sigaction& action) {
  struct sigaction found {};
  if (::sigaction(signal, nullptr, &found) != 0 || found.sa_handler == SIG_IGN) return;
  if (::sigaction(signal, &action, nullptr) != 0) return;
  state.previous[static_cast<std::size_t>(signal)] = found;
  state.taken[static_cast<std::size_t>(signal)] = true;
}

void InstallHandlers() {
  struct sigaction action {};
  sigemptyset(&action.sa_mask);
  action.sa_handler = OnFatalSignal;
  action.sa_flags = SA_RESETHAND;
  ForEachFatalSignal([&](int signal) { Take(signal, action); });
  constexpr std::array<void (*)(int), kOtherSignals.size()> kHandlers = {
      OnStopSignal, OnContinueSignal, OnResizeSignal};
  action.sa_flags = SA_RESTART;
  for (std::size_t i = 0; i < kOtherSignals.size(); ++i) {
    action.sa_handler = kHandlers[i];
    Take(kOtherSignals[i], action);
  }
}

void RemoveHandlers() {
  for (int signal = 1; signal < NSIG; ++signal) {
    const auto index = static_cast<std::size_t>(signal);
    if (!state.taken[index]) continue;
    ::sigaction(signal, &state.previous[index], nullptr);
    state.taken[index] = false;
  }
}

// Keys arrive byte by byte as typed: no line editing, echo, signal keys (Ctrl-C, Ctrl-Z and
// Ctrl-\ are keys, as on the PC), flow control or translation of Enter. Output processing is
// kept, so that the program's own line ends still print right.
termios RawModeOf(const termios& found) {
  termios raw = found;
  raw.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL |
                                        IXON | IXOFF);
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  raw.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
  raw.c_cflag |= CS8;
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  return raw;
}

}  // namespace

std::unique_ptr<TerminalSession> TerminalSession::Open(int input_fd, int output_fd, Use use,
                                                       std::string& error) {
  if (state.active) {
    error = "the terminal is already in use";
    return nullptr;
  }
  const bool full_screen = use == Use::kFullScreen;
  if (full_screen && !::isatty(output_fd)) {
    error = "standard output is not a terminal";
    return nullptr;
  }
  termios found{};
  const bool raw_input = ::isatty(input_fd) && ::tcgetattr(input_fd, &found) == 0;
  if (!full_screen && !raw_input) {
    error = "standard input is not a terminal";
    return nullptr;
  }
  SignalBlock block;
  state.input_fd = input_fd;
  state.output_fd = output_fd;
  state.raw_input = raw_input;
  state.found = found;
  state.raw = RawModeOf(found);
  state.enter = full_screen ? kEnterFullScreen : std::string_view{};
  state.leave = full_screen ? kLeaveFullScreen : std::string_view{};
  state.resized = 0;
  state.resumed = 0;
  if (raw_input && ::tcsetattr(input_fd, TCSANOW, &state.raw) != 0) {
    error = std::strerror(errno);
    return nullptr;
  }
  InstallHandlers();
  state.active = 1;
  WriteAll(output_fd, state.enter.data(), state.enter.size());
  auto session =
      std::unique_ptr<TerminalSession>(new TerminalSession(input_fd, output_fd, raw_input));
  session->give_back_on_exit_.emplace(GiveBackOnExit, nullptr);
  return session;
}

TerminalSession::~TerminalSession() {
  Restore();
}

void TerminalSession::Restore() {
  if (restored_) return;
  restored_ = true;
  give_back_on_exit_.reset();
  SignalBlock block;
  if (state.active) {
    state.active = 0;
    GiveBackTerminal();
    // Keys typed but never read stay here rather than reach the shell.
    if (raw_input_) ::tcflush(input_fd_, TCIFLUSH);
  }
  RemoveHandlers();
}

void TerminalSession::Write(std::string_view bytes) const {
  WriteAll(output_fd_, bytes.data(), bytes.size());
}

TerminalSize TerminalSession::Size() const {
  winsize size{};
  if (::ioctl(output_fd_, TIOCGWINSZ, &size) != 0) return TerminalSize{};
  return TerminalSize{size.ws_col, size.ws_row};
}

bool TerminalSession::TakeResized() {
  if (!state.resized) return false;
  state.resized = 0;
  return true;
}

bool TerminalSession::TakeResumed() {
  if (!state.resumed) return false;
  state.resumed = 0;
  return true;
}

}  // namespace fade
