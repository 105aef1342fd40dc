/*
 * Checks that WavFile writes a 44-byte mono, 16-bit, 48 kHz PCM header at creation and appends
 * samples. It sets the size fields when closed or merely destroyed. A write that fails part way
 * must be reported with its reason, leaving sizes that match the whole samples on disk. Paths that
 * cannot take a WAV file must be refused with a reason. Tests read the whole file back and decode
 * its little-endian fields with U32, U16 and Tag.
 */
#include "host/sound/wav_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "sound/wav_format.h"

namespace fade {
namespace {

class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "fade-wav-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place with a unique suffix and creates the folder, which the
    // destructor removes together with its contents.
    path_ = ::mkdtemp(pattern.data());
  }
  ~TempDir() { std::filesystem::remove_all(path_); }
  std::string File(const char* name) const { return (path_ / name).string(); }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

std::vector<std::uint8_t> ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

std::uint32_t U32(const std::vector<std::uint8_t>& b, std::size_t at) {
  // Little-endian: the bytes 2C 00 00 00 give 44. The top byte is widened to 32 bits unsigned
  // before its 24-bit shift, so a byte of 128 or more does not overflow a signed int.
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}
std::uint16_t U16(const std::vector<std::uint8_t>& b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}
std::string Tag(const std::vector<std::uint8_t>& b, std::size_t at) {
  return std::string(b.begin() + static_cast<std::ptrdiff_t>(at),
                     b.begin() + static_cast<std::ptrdiff_t>(at + 4));
}

TEST(WavFileTest, HoldsTheSamplesWithTheirSizesSetAtTheEnd) {
  TempDir dir;
  const std::vector<std::int16_t> samples = {0, 1, -1, 32'767, -32'767, 12'345, -256};
  for (const bool closed_explicitly : {true, false}) {
    SCOPED_TRACE(closed_explicitly ? "closed" : "destroyed without closing");
    const std::string path = dir.File(closed_explicitly ? "closed.wav" : "destroyed.wav");
    {
      std::string error;
      auto wav = WavFile::Create(path, error);
      ASSERT_TRUE(wav) << error;
      // The header is there from the start, sized for an open-ended stream.
      const std::vector<std::uint8_t> early = ReadAll(path);
      ASSERT_EQ(early.size(), 44u);
      // Before any sample arrives, the data size already reads as 2 * kWavMaxSamples bytes, so a
      // file cut off before the sizes are set still reads as a long stream.
      EXPECT_EQ(U32(early, 40), 2 * kWavMaxSamples);
      // Two calls of 3 and 4 samples show that a second call appends to the first.
      wav->OnSamples(std::span(samples).first(3));
      wav->OnSamples(std::span(samples).subspan(3));
      if (closed_explicitly) {
        EXPECT_TRUE(wav->Close(error)) << error;
      }
    }
    const std::vector<std::uint8_t> bytes = ReadAll(path);
    // 7 samples are 14 bytes, so the file holds 58 bytes, and the RIFF size is 36 + 14 = 50, the
    // file length minus 8.
    ASSERT_EQ(bytes.size(), 44 + 2 * samples.size());
    EXPECT_EQ(Tag(bytes, 0), "RIFF");
    EXPECT_EQ(U32(bytes, 4), 36 + 2 * samples.size());
    EXPECT_EQ(Tag(bytes, 8), "WAVE");
    EXPECT_EQ(Tag(bytes, 12), "fmt ");
    EXPECT_EQ(U32(bytes, 16), 16u);
    EXPECT_EQ(U16(bytes, 20), 1);  // PCM
    EXPECT_EQ(U16(bytes, 22), 1);  // mono
    EXPECT_EQ(U32(bytes, 24), 48'000u);
    // The byte rate is 48,000 samples a second times 2 bytes each.
    EXPECT_EQ(U32(bytes, 28), 96'000u);
    EXPECT_EQ(U16(bytes, 32), 2);
    EXPECT_EQ(U16(bytes, 34), 16);
    EXPECT_EQ(Tag(bytes, 36), "data");
    EXPECT_EQ(U32(bytes, 40), 2 * samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) {
      EXPECT_EQ(static_cast<std::int16_t>(U16(bytes, 44 + 2 * i)), samples[i]) << "sample " << i;
    }
  }
}

// A write that fails part way (here at a file-size limit, which cuts one write short and refuses
// the next): the reason is given, and the header counts what reached the file.
TEST(WavFileTest, AfterAFailedWriteTheSizesCountWhatIsInTheFile) {
  TempDir dir;
  const std::string path = dir.File("limited.wav");
  struct Case {
    std::size_t limit_bytes;  // the file-size limit
  };
  // The first call's 6,000 bytes cross either limit. Even at header + 1001, where one more byte
  // would split a sample, the file must end at 1,000 data bytes, which is 500 whole samples. Each
  // case runs in a fork so the limit binds only the child.
  for (const Case c : {Case{kWavHeaderBytes + 1000}, Case{kWavHeaderBytes + 1001}}) {
    SCOPED_TRACE(c.limit_bytes);
    const pid_t child = ::fork();
    if (child == 0) {
      // With SIGXFSZ ignored, passing the size limit makes the write fail with an error instead of
      // ending the child.
      std::signal(SIGXFSZ, SIG_IGN);
      const rlimit limit{c.limit_bytes, c.limit_bytes};
      ::setrlimit(RLIMIT_FSIZE, &limit);
      std::string error;
      auto wav = WavFile::Create(path, error);
      if (!wav) ::_exit(2);
      const std::vector<std::int16_t> samples(3000, 1234);
      wav->OnSamples(samples);
      wav->OnSamples(samples);
      ::_exit(!wav->Close(error) && error == "File too large" ? 0 : 3);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the write error was not reported";
    const std::vector<std::uint8_t> b = ReadAll(path);
    EXPECT_EQ(b.size(), kWavHeaderBytes + 1000);  // whole samples only
    ASSERT_GE(b.size(), kWavHeaderBytes);
    EXPECT_EQ(U32(b, kWavDataSizeOffset), b.size() - kWavHeaderBytes);
    EXPECT_EQ(U32(b, kWavRiffSizeOffset), b.size() - 8);
    // The first sample survived the cut intact.
    EXPECT_EQ(U16(b, kWavHeaderBytes), 1234);
  }
}

TEST(WavFileTest, AFileThatCannotBeWrittenIsRefusedWithTheReason) {
  TempDir dir;
  const int terminal = ::posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(terminal, 0);
  ASSERT_EQ(::grantpt(terminal), 0);
  ASSERT_EQ(::unlockpt(terminal), 0);
  struct Case {
    std::string path;
    std::string reason;
  };
  // Three reasons are system error messages and two are WavFile's own: an empty name, and a
  // pseudo-terminal slave. /dev/full opens but refuses the header's write.
  const std::vector<Case> cases = {
      {dir.File("missing/out.wav"), "No such file or directory"},
      {dir.path().string(), "Is a directory"},
      {"", "no file name"},
      {::ptsname(terminal), "it is a terminal"},
      {"/dev/full", "No space left on device"},  // the header cannot be written
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(WavFile::Create(c.path, error)) << c.path;
    EXPECT_EQ(error, c.reason) << c.path;
  }
  ::close(terminal);
}

}  // namespace
}  // namespace fade
