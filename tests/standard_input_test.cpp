#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "host/system/posix_host_services.h"

namespace fade {
namespace {

// What a child process made of its standard input: the byte read, or why there was none.
std::string Outcome(PosixHostServices& host) {
  const std::optional<std::uint8_t> byte = host.ReadStandardInput();
  if (byte) return std::string(1, static_cast<char>(*byte));
  return host.input_error() ? "error: " + *host.input_error() : "end";
}

// Whether the process sleeps in poll (syscall 7 on x86-64, ppoll 271) or a read (0).
bool WaitsInTheKernel(pid_t pid) {
  std::ifstream syscall("/proc/" + std::to_string(pid) + "/syscall");
  std::string number;
  syscall >> number;
  return number == "7" || number == "271" || number == "0";
}

struct Case {
  std::string name;
  bool non_blocking;
  bool writer_stays;  // the pipe's writer stays open while the child reads
  bool directory;     // standard input is a directory instead of a pipe
  std::string expected;
};

// Standard input of a child process, read through the host's services.
TEST(StandardInputTest, OnlyItsEndOrAnErrorEndsTheInput) {
  const std::vector<Case> cases = {
      {"non-blocking, nothing yet: waits for the key", true, true, false, "k"},
      {"blocking, nothing yet: waits for the key", false, true, false, "k"},
      {"non-blocking, writer gone: the end", true, false, false, "end"},
      {"a directory: an error, with its reason", false, false, true, "error: Is a directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int input[2];
    int report[2];
    ASSERT_EQ(::pipe(input), 0);
    ASSERT_EQ(::pipe(report), 0);
    const pid_t child = ::fork();
    if (child == 0) {
      ::close(input[1]);
      ::close(report[0]);
      const int fd = c.directory ? ::open("/", O_RDONLY) : input[0];
      ::dup2(fd, STDIN_FILENO);
      if (c.non_blocking) ::fcntl(STDIN_FILENO, F_SETFL, O_NONBLOCK);
      PosixHostServices host;
      const std::string outcome = Outcome(host);
      [[maybe_unused]] const ssize_t n = ::write(report[1], outcome.data(), outcome.size());
      ::_exit(0);
    }
    ::close(input[0]);
    ::close(report[1]);
    if (!c.writer_stays) ::close(input[1]);
    if (c.writer_stays) {
      // The key comes only once the child waits for it; an answer before then is wrong.
      bool answered = false;
      for (;;) {
        pollfd ready{report[0], POLLIN, 0};
        if (::poll(&ready, 1, 10) > 0) {
          answered = true;
          break;
        }
        if (WaitsInTheKernel(child)) break;
      }
      EXPECT_FALSE(answered) << "the child did not wait for input";
      ASSERT_EQ(::write(input[1], "k", 1), 1);
      ::close(input[1]);
    }
    std::string outcome;
    char buffer[64];
    for (ssize_t n; (n = ::read(report[0], buffer, sizeof buffer)) > 0;) outcome.append(buffer, n);
    ::close(report[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_EQ(outcome, c.expected);
  }
}

}  // namespace
}  // namespace fade
