#include "host/system/posix_host_services.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

#include "host/system/output_writer.h"
#include "host/system/terminal_text.h"
#include "host/system/termination_signals.h"

extern char** environ;

namespace fade {
namespace {

// How long a wait for non-blocking input sleeps before it looks at termination requests again.
constexpr int kInputWaitSliceMs = 100;

}  // namespace

TimeOfDay PosixHostServices::LocalTime() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  return TimeOfDay{static_cast<std::uint8_t>(local.tm_hour),
                   static_cast<std::uint8_t>(local.tm_min),
                   static_cast<std::uint8_t>(local.tm_sec > 59 ? 59 : local.tm_sec),
                   static_cast<std::uint8_t>(now.tv_nsec / 10'000'000)};
}

PosixHostServices::PosixHostServices() : output_is_terminal_(::isatty(STDOUT_FILENO) != 0) {}

void PosixHostServices::WriteStandardOutput(std::span<const std::uint8_t> raw) {
  const std::string shown = output_is_terminal_
                                ? TerminalConsoleText(std::string_view(
                                      reinterpret_cast<const char*>(raw.data()), raw.size()))
                                : std::string();
  const std::span<const std::uint8_t> bytes =
      output_is_terminal_
          ? std::span(reinterpret_cast<const std::uint8_t*>(shown.data()), shown.size())
          : raw;
  // Output that is closed or taken by nobody: the program goes on, as the console would.
  WriteAll(STDOUT_FILENO, reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

std::optional<std::uint8_t> PosixHostServices::ReadStandardInput() {
  for (;;) {
    std::uint8_t byte = 0;
    const ssize_t n = ::read(STDIN_FILENO, &byte, 1);
    if (n == 1) return byte;
    if (n == 0) return std::nullopt;  // the end of the input
    // A termination signal ends a wait for input as the end of the input would.
    if (errno == EINTR) {
      if (TerminationRequested()) return std::nullopt;
      continue;
    }
    // Input opened without blocking has simply nothing yet: wait for it, looking at
    // termination requests between slices (a request just before the wait is not missed).
    if (errno == EAGAIN || errno == EWOULDBLOCK) {
      pollfd ready{STDIN_FILENO, POLLIN, 0};
      ::poll(&ready, 1, kInputWaitSliceMs);
      if (TerminationRequested()) return std::nullopt;
      continue;
    }
    if (!input_error_) input_error_ = std::strerror(errno);
    return std::nullopt;
  }
}

bool PosixHostServices::StandardInputReady() {
  if (!keep_time_) return true;
  pollfd ready{STDIN_FILENO, POLLIN, 0};
  // Readable, at its end (a hang-up), or in error: the read will say which, without waiting.
  const int found = ::poll(&ready, 1, 0);
  return found > 0 || (found < 0 && errno != EINTR);
}

HandleDevice ClassifyHandle(int fd) {
  if (::isatty(fd)) return HandleDevice::kConsole;
  struct stat info {};
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) return HandleDevice::kFile;
  return HandleDevice::kOtherDevice;
}

void KeepStandardHandlesOpen() {
  for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // The lowest free number is the closed one; a closed handle stays as good as closed.
    const int null = ::open("/dev/null", O_RDWR);
    if (null >= 0 && null != fd) ::close(null);
  }
}

MachineConfig HostMachineConfig() {
  MachineConfig config;
  for (char** entry = environ; entry && *entry; ++entry) config.environment.emplace_back(*entry);
  config.standard_input = ClassifyHandle(STDIN_FILENO);
  config.standard_output = ClassifyHandle(STDOUT_FILENO);
  return config;
}

}  // namespace fade
