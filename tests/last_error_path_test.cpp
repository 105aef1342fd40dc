/*
 * Checks that RunWithLastErrorPath passes a normal return code through and turns anything thrown
 * into one line on standard error plus the internal-error code. It also checks that a WAV file
 * being written still gets a matching header when the body throws or calls std::terminate. Each of
 * those two cases runs in a forked child.
 */
#include "host/system/last_error_path.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/sound/wav_file.h"
#include "sound/wav_format.h"

namespace fade {
namespace {

// Whether the file is a WAV file whose header gives the size the file has.
bool SizesMatch(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<std::uint8_t> b(std::istreambuf_iterator<char>(in), {});
  if (b.size() < kWavHeaderBytes) return false;
  // Bytes 40 to 43 hold the data chunk's size, little-endian.
  const std::uint32_t data = b[40] | b[41] << 8 | b[42] << 16 | std::uint32_t{b[43]} << 24;
  return data == b.size() - kWavHeaderBytes;
}

// The process id in the name keeps concurrent runs from sharing one file.
std::string TempPath(const char* name) {
  return (std::filesystem::temp_directory_path() /
          (std::string(name) + "-" + std::to_string(::getpid()) + ".wav"))
      .string();
}

void WriteSound(WavFile& wav) {
  // 4800 samples of value 100 mean the finished header must record 9600 data bytes.
  const std::vector<std::int16_t> samples(4800, 100);
  wav.OnSamples(samples);
}

TEST(LastErrorPathTest, WhatEscapedIsOneLineAndAFailure) {
  struct Case {
    std::string name;
    std::function<int()> body;
    int exit_code;
    std::string standard_error;
  };
  const std::vector<Case> cases = {
      {"a normal end", [] { return 3; }, 3, ""},
      {"a logic error", []() -> int { throw std::logic_error("broken"); }, kInternalErrorExitCode,
       "fade: internal error: broken\n"},
      {"outside text", []() -> int { throw std::runtime_error("\x1b[2J"); }, kInternalErrorExitCode,
       "fade: internal error: \xe2\x86\x90[2J\n"},
      {"not an exception class", []() -> int { throw 42; }, kInternalErrorExitCode,
       "fade: internal error: an exception of unknown kind\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ::testing::internal::CaptureStderr();
    // Standard error is captured before the call, so the one line written on the way out is
    // collected.
    const int code = RunWithLastErrorPath(c.body);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.standard_error);
    EXPECT_EQ(code, c.exit_code);
  }
}

// The sound file being written is finished on the way out: by its destructor when an exception
// unwinds to the last error path, by the exit actions when std::terminate skips the unwinding.
TEST(LastErrorPathTest, TheSoundFileIsFinishedOnTheWayOut) {
  struct Case {
    std::string name;
    bool through_terminate;
  };
  for (const Case& c : {Case{"exception", false}, Case{"terminate", true}}) {
    SCOPED_TRACE(c.name);
    const std::string path = TempPath("fade-last-error");
    // Each case runs in a child process, because std::terminate and _exit end whichever process
    // runs them.
    const pid_t child = ::fork();
    if (child == 0) {
      ::dup2(::open("/dev/null", O_WRONLY), STDERR_FILENO);
      ::_exit(RunWithLastErrorPath([&]() -> int {
        std::string error;
        auto wav = WavFile::Create(path, error);
        // Exit code 2 separates a failed create from the internal-error code the case expects.
        if (!wav) ::_exit(2);
        WriteSound(*wav);
        if (c.through_terminate) std::terminate();
        throw std::runtime_error("escaped");
      }));
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child killed by a signal fails here, before its exit code is read.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), kInternalErrorExitCode);
    // The file is checked only after the child has exited, so whatever finished it on the way out
    // has already run.
    EXPECT_TRUE(SizesMatch(path));
    std::filesystem::remove(path);
  }
}

}  // namespace
}  // namespace fade
