/*
 * Tests that a TerminalSession gives a pseudo-terminal back, cooked again and with its leave
 * sequence written after the enter sequence, however the run ends: fatal signals, signals the
 * parent ignored, suspension and resumption, a non-blocking terminal, stopped output with a
 * termination request, and an escaping exception or std::terminate. Most tests open the session in
 * a forked child that sits in a process group of its own, so a raised signal or an exit ends only
 * the child. The parent then drains the master side and checks the slave's modes. SleepingIn peeks
 * at /proc so the parent can act once the child blocks in a given system call.
 */
#include "host/terminal/terminal_session.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>

#include "host/system/last_error_path.h"
#include "host/system/termination_signals.h"

namespace fade {
namespace {

// The bytes a full-screen session is expected to write when it opens; kLeave is what it writes
// when it gives the terminal back. The full-screen tests compare the master side's output with
// kEnter followed by kLeave, so any other byte fails them.
constexpr std::string_view kEnter = "\x1b[?1049h\x1b[?7l\x1b[?25l";
constexpr std::string_view kLeave = "\x1b[0m\x1b[?7h\x1b[?25h\x1b[?1049l";

// A pseudo-terminal: the program's side (the slave) and the side a terminal emulator reads.
class PseudoTerminal {
 public:
  PseudoTerminal() {
    // O_NOCTTY keeps the pair from becoming the test's controlling terminal. grantpt and unlockpt
    // must succeed before the slave named by ptsname can be opened; on any failure slave_ stays -1
    // and ok() is false.
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) return;
    slave_ = ::open(::ptsname(master_), O_RDWR | O_NOCTTY);
  }
  ~PseudoTerminal() {
    if (slave_ >= 0) ::close(slave_);
    if (master_ >= 0) ::close(master_);
  }
  bool ok() const { return master_ >= 0 && slave_ >= 0; }
  int slave() const { return slave_; }
  int master() const { return master_; }

  // Everything the program has written so far.
  std::string Output() const {
    std::string out;
    char buffer[256];
    pollfd ready{master_, POLLIN, 0};
    // Reads 256-byte chunks for as long as data arrives within 100 ms, so it returns after 100 ms
    // of quiet, at end of file or on a read error.
    while (::poll(&ready, 1, 100) > 0 && (ready.revents & POLLIN)) {
      const ssize_t n = ::read(master_, buffer, sizeof buffer);
      if (n <= 0) break;
      out.append(buffer, static_cast<std::size_t>(n));
    }
    return out;
  }

  // True only when canonical input, echo and signal keys are all on, which is how a shell expects
  // the terminal; a session in raw mode clears at least ICANON and ISIG.
  bool Cooked() const {
    termios mode{};
    ::tcgetattr(slave_, &mode);
    return (mode.c_lflag & ICANON) && (mode.c_lflag & ECHO) && (mode.c_lflag & ISIG);
  }

 private:
  // -1 marks a descriptor that was never opened; ok() and the destructor both test for it.
  int master_ = -1;
  int slave_ = -1;
};

// The system call a process sleeps in (x86-64 numbers: 1 write, 7 poll), or -1.
int SleepingIn(pid_t pid) {
  // The first field of this file is the number of the system call the process is blocked in; if
  // the file cannot be opened, nothing is read and -1 is returned.
  std::ifstream syscall("/proc/" + std::to_string(pid) + "/syscall");
  int number = -1;
  syscall >> number;
  return number;
}

// Waits for the child to end, for at most `seconds`; its wait status, or nothing.
std::optional<int> EndWithin(pid_t child, int seconds) {
  // Polls every 10 ms, so seconds * 100 tries span about that many seconds; for example, 20
  // seconds gives 2,000 tries. WNOHANG makes waitpid return 0 while the child is still running.
  for (int i = 0; i < seconds * 100; ++i) {
    int status = 0;
    if (::waitpid(child, &status, WNOHANG) == child) return status;
    ::usleep(10'000);
  }
  return std::nullopt;
}

// Runs `body` in a child process in a process group of its own; returns its wait status.
template <typename Body>
int InChild(Body body) {
  // The child's own process group means a signal sent to its group reaches no one else. A body
  // that returns leads to _exit(0), which skips atexit handlers and the test framework's teardown
  // in the forked copy. The parent blocks in waitpid until the child ends, since stops are not
  // reported without WUNTRACED.
  const pid_t child = ::fork();
  if (child == 0) {
    ::setpgid(0, 0);
    // A core size of zero keeps signals such as SIGQUIT, SIGABRT and SIGILL from leaving core
    // files behind.
    const rlimit no_core{0, 0};
    ::setrlimit(RLIMIT_CORE, &no_core);
    body();
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return status;
}

TEST(TerminalSessionTest, FatalSignalsGiveTheTerminalBackAndStillEndTheProcess) {
  // Each listed signal ends a process by default. The child must still die of that same signal
  // instead of reaching _exit(3), and the terminal must have received the enter and leave
  // sequences and be cooked again.
  for (const int signal :
       {SIGQUIT, SIGABRT, SIGILL, SIGTRAP, SIGSYS, SIGXCPU, SIGXFSZ, SIGUSR1, SIGUSR2, SIGALRM,
        SIGVTALRM, SIGPROF, SIGPOLL, SIGPIPE, SIGPWR, SIGRTMIN, SIGRTMAX}) {
    SCOPED_TRACE(strsignal(signal));
    PseudoTerminal terminal;
    ASSERT_TRUE(terminal.ok());
    const int status = InChild([&] {
      std::string error;
      const auto session = TerminalSession::Open(terminal.slave(), terminal.slave(),
                                                 TerminalSession::Use::kFullScreen, error);
      // A failed Open exits normally, which fails the WIFSIGNALED assertion below instead of
      // passing unnoticed.
      if (!session) ::_exit(2);
      ::raise(signal);
      ::_exit(3);
    });
    ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
    EXPECT_EQ(WTERMSIG(status), signal);
    EXPECT_EQ(terminal.Output(), std::string(kEnter) + std::string(kLeave));
    EXPECT_TRUE(terminal.Cooked());
  }
}

TEST(TerminalSessionTest, ASignalTheParentLeftIgnoredStaysIgnored) {
  // When the child sets a signal to SIG_IGN before Open, raising it while the session is open and
  // again after Restore must leave the child running until _exit(0). This includes SIGTSTP, which
  // would otherwise stop the child.
  for (const int signal : {SIGUSR1, SIGQUIT, SIGTSTP}) {
    SCOPED_TRACE(strsignal(signal));
    PseudoTerminal terminal;
    ASSERT_TRUE(terminal.ok());
    const int status = InChild([&] {
      std::signal(signal, SIG_IGN);
      std::string error;
      auto session = TerminalSession::Open(terminal.slave(), terminal.slave(),
                                           TerminalSession::Use::kFullScreen, error);
      if (!session) ::_exit(2);
      ::raise(signal);
      // Restore runs while the session object is still alive, so the second raise tests the
      // dispositions left after the hand-back and not the work of a destructor.
      session->Restore();
      // Still ignored once the session has given everything back.
      ::raise(signal);
      ::_exit(0);
    });
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(terminal.Output(), std::string(kEnter) + std::string(kLeave));
    EXPECT_TRUE(terminal.Cooked());
  }
}

// Stops the child with SIGTSTP and checks that the stopped program has left the terminal usable.
// Then it continues the child, which checks inside itself that raw mode is back and that
// TakeResumed reports true. Exit codes 2, 3 and 4 tell which step in the child failed.
TEST(TerminalSessionTest, ASuspensionGivesTheTerminalBackAndResumingTakesItAgain) {
  PseudoTerminal terminal;
  ASSERT_TRUE(terminal.ok());
  // Forked by hand rather than through InChild, because InChild's waitpid does not return when the
  // child only stops.
  const pid_t child = ::fork();
  if (child == 0) {
    ::setpgid(0, 0);
    std::string error;
    auto session = TerminalSession::Open(terminal.slave(), terminal.slave(),
                                         TerminalSession::Use::kFullScreen, error);
    if (!session) ::_exit(2);
    ::raise(SIGTSTP);
    termios mode{};
    ::tcgetattr(terminal.slave(), &mode);
    const bool raw_again = !(mode.c_lflag & ICANON) && !(mode.c_lflag & ISIG);
    if (!raw_again) ::_exit(3);
    if (!session->TakeResumed()) ::_exit(4);
    session->Restore();
    ::_exit(0);
  }
  int status = 0;
  // WUNTRACED makes waitpid return when the child stops, not only when it ends.
  ASSERT_EQ(::waitpid(child, &status, WUNTRACED), child);
  ASSERT_TRUE(WIFSTOPPED(status)) << "status " << status;
  EXPECT_EQ(terminal.Output(), std::string(kEnter) + std::string(kLeave));
  EXPECT_TRUE(terminal.Cooked()) << "a stopped program leaves the terminal usable";

  ::kill(child, SIGCONT);
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);
  // Output was drained before the stop, so this second enter and leave pair is what the resumed
  // session wrote when it took the screen again and then gave it back in Restore.
  EXPECT_EQ(terminal.Output(), std::string(kEnter) + std::string(kLeave));
  EXPECT_TRUE(terminal.Cooked());
}

// In kKeysOnly use the terminal is raw only while the session lives, and no byte is written to it.
// Neither use opens on /dev/null, which is not a terminal.
TEST(TerminalSessionTest, KeysOnlyChangesNoScreenAndNeedsATerminal) {
  PseudoTerminal terminal;
  ASSERT_TRUE(terminal.ok());
  std::string error;
  {
    auto session = TerminalSession::Open(terminal.slave(), terminal.slave(),
                                         TerminalSession::Use::kKeysOnly, error);
    ASSERT_TRUE(session) << error;
    EXPECT_FALSE(terminal.Cooked());
  }
  EXPECT_TRUE(terminal.Cooked());
  EXPECT_EQ(terminal.Output(), "");

  const int file = ::open("/dev/null", O_RDWR);
  EXPECT_FALSE(TerminalSession::Open(file, file, TerminalSession::Use::kKeysOnly, error));
  EXPECT_FALSE(TerminalSession::Open(file, file, TerminalSession::Use::kFullScreen, error));
  ::close(file);
}

// A terminal opened without blocking whose output stalls just as the terminal is given back:
// the leave sequence waits for it instead of being dropped.
TEST(TerminalSessionTest, ANonBlockingTerminalStillTakesTheLeaveSequence) {
  // The child makes the slave non-blocking after Open and fills it until a write fails. Restore
  // must then still get kLeave out. The parent waits until the child sleeps in poll, or is gone,
  // before it starts reading.
  PseudoTerminal terminal;
  ASSERT_TRUE(terminal.ok());
  const pid_t child = ::fork();
  if (child == 0) {
    ::setpgid(0, 0);
    std::string error;
    auto session = TerminalSession::Open(terminal.slave(), terminal.slave(),
                                         TerminalSession::Use::kFullScreen, error);
    if (!session) ::_exit(2);
    ::fcntl(terminal.slave(), F_SETFL, ::fcntl(terminal.slave(), F_GETFL) | O_NONBLOCK);
    // Fills the terminal until it takes nothing more.
    const std::string filler(4096, 'x');
    // The parent reads nothing yet, so the pseudo-terminal's buffer fills, and the non-blocking
    // write then returns -1 instead of blocking.
    while (::write(terminal.slave(), filler.data(), filler.size()) > 0) {
    }
    session->Restore();
    ::_exit(0);
  }
  // The terminal reads again once the child waits for it.
  while (SleepingIn(child) != 7 && SleepingIn(child) != -1) ::usleep(1'000);
  std::string out;
  char buffer[4096];
  std::optional<int> status;
  while (!status) {
    pollfd ready{terminal.master(), POLLIN, 10};
    // Each pass reads for up to 10 ms and then checks without blocking whether the child has
    // ended, so draining makes room for the child's pending output until it exits; Output then
    // collects anything still buffered.
    if (::poll(&ready, 1, 10) > 0) {
      const ssize_t n = ::read(terminal.master(), buffer, sizeof buffer);
      if (n > 0) out.append(buffer, static_cast<std::size_t>(n));
    }
    int wait_status = 0;
    if (::waitpid(child, &wait_status, WNOHANG) == child) status = wait_status;
  }
  out += terminal.Output();
  ASSERT_TRUE(WIFEXITED(*status));
  EXPECT_EQ(WEXITSTATUS(*status), 0);
  // The output also holds kEnter and the filler, so only its tail is compared.
  EXPECT_TRUE(out.ends_with(kLeave)) << "the terminal was left without the leave sequence";
  EXPECT_TRUE(terminal.Cooked());
}

// Output stopped (Ctrl-S) while the screen is drawn: a termination request still ends the run
// in bounded time, with the terminal's modes given back.
TEST(TerminalSessionTest, ATerminationRequestEndsAWriteToStoppedOutput) {
  PseudoTerminal terminal;
  ASSERT_TRUE(terminal.ok());
  // TCOOFF suspends output as Ctrl-S does, so the child's frame writes block once the buffer is
  // full.
  ASSERT_EQ(::tcflow(terminal.slave(), TCOOFF), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    ::setpgid(0, 0);
    CatchTerminationSignals();
    std::string error;
    auto session = TerminalSession::Open(terminal.slave(), terminal.slave(),
                                         TerminalSession::Use::kFullScreen, error);
    if (!session) ::_exit(2);
    const std::string frame(4096, 'x');
    while (!TerminationRequested()) session->Write(frame);
    session->Restore();
    ::_exit(0);
  }
  while (SleepingIn(child) != 1) ::usleep(1'000);  // blocked writing a frame
  ::kill(child, SIGTERM);
  // Allows 20 seconds after SIGTERM. On a timeout SIGKILL ends the child so it cannot outlive the
  // test, and output is resumed before any assertion can return early.
  const std::optional<int> status = EndWithin(child, 20);
  if (!status) ::kill(child, SIGKILL);
  ::tcflow(terminal.slave(), TCOON);
  ASSERT_TRUE(status) << "the run did not end";
  ASSERT_TRUE(WIFEXITED(*status));
  EXPECT_EQ(WEXITSTATUS(*status), 0);
  EXPECT_TRUE(terminal.Cooked());
}

// What escapes the program gives the terminal back: an exception on its way out, and
// std::terminate, which unwinds nothing, through the exit actions.
TEST(TerminalSessionTest, TheLastErrorPathGivesTheTerminalBack) {
  // Covers both escapes: an exception thrown out of the body, and std::terminate. Each must end
  // with a normal exit carrying kInternalErrorExitCode, the enter and leave pair on the terminal
  // and cooked modes. Standard error goes to /dev/null so the error report stays out of the test's
  // output.
  for (const bool through_terminate : {false, true}) {
    SCOPED_TRACE(through_terminate ? "terminate" : "exception");
    PseudoTerminal terminal;
    ASSERT_TRUE(terminal.ok());
    const int status = InChild([&] {
      ::dup2(::open("/dev/null", O_WRONLY), STDERR_FILENO);
      ::_exit(RunWithLastErrorPath([&]() -> int {
        std::string error;
        const auto session = TerminalSession::Open(terminal.slave(), terminal.slave(),
                                                   TerminalSession::Use::kFullScreen, error);
        if (!session) ::_exit(2);
        if (through_terminate) std::terminate();
        throw std::logic_error("escaped");
      }));
    });
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
    EXPECT_EQ(WEXITSTATUS(status), kInternalErrorExitCode);
    EXPECT_EQ(terminal.Output(), std::string(kEnter) + std::string(kLeave));
    EXPECT_TRUE(terminal.Cooked());
  }
}

}  // namespace
}  // namespace fade
