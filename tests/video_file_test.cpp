// The recording's file as the encoders open it: only ever a plain file, and one that was there
// before is never taken away.
#include "host/video_file/video_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

namespace fade {
namespace {

namespace fs = std::filesystem;

// Media libraries are set up once for the whole suite. Each test works in a folder named after the
// process ID, which is removed with its contents afterwards, together with any pipe reader a case
// left open.
class VideoFileTargetTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { SetUpMediaLibraries(); }
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("fade-target-" + std::to_string(::getpid()));
    fs::create_directories(folder_);
  }
  void TearDown() override {
    if (reader_ >= 0) ::close(reader_);
    fs::remove_all(folder_);
  }

  static VideoFileRequest RequestFor(const fs::path& path) {
    // ContainerOf's result is dereferenced, so every test path must end in an extension it
    // recognises.
    return VideoFileRequest{path.string(), *ContainerOf(path.string()), 64, 48};
  }

  fs::path folder_;
  int reader_ = -1;
};

// Targets that are not plain files: refused before a byte goes to them, and left as they were.
TEST_F(VideoFileTargetTest, ATargetThatIsNoPlainFileIsRefusedAndLeftInPlace) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&, int& reader)> make;
  };
  const Case cases[] = {
      {"pipe.mp4",
       [](const fs::path& path, int& reader) {
         ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
         reader = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);  // so that a writer could open
         ASSERT_GE(reader, 0);
       }},
      {"full.mp4", [](const fs::path& path, int&) { fs::create_symlink("/dev/full", path); }},
      {"null.mkv", [](const fs::path& path, int&) { fs::create_symlink("/dev/null", path); }},
      {"folder.mkv", [](const fs::path& path, int&) { fs::create_directory(path); }},
  };
  for (const Case& c : cases) {
    const fs::path path = folder_ / c.name;
    c.make(path, reader_);
    // symlink_status describes the link itself and not its target, so a symlink case passes only
    // if the link survives, not merely /dev/null or /dev/full.
    const fs::file_status before = fs::symlink_status(path);
    EXPECT_THROW(MakeVideoFile(RequestFor(path)), std::exception) << c.name;
    EXPECT_EQ(fs::symlink_status(path).type(), before.type()) << c.name << " was taken away";
  }
}

TEST_F(VideoFileTargetTest, AnExistingPlainFileIsReplacedAndANewOneMade) {
  for (const char* name : {"old.mkv", "new.mp4"}) {
    const fs::path path = folder_ / name;
    // old.mkv starts as a text file longer than four bytes, so if the new recording's first bytes
    // do not differ from "an o", the old file was not rewritten from its start; new.mp4 checks
    // that a file is made where none was.
    if (std::string(name) == "old.mkv") {
      std::FILE* old = std::fopen(path.c_str(), "w");
      std::fputs("an older file, longer than a recording's first bytes", old);
      std::fclose(old);
    }
    auto file = MakeVideoFile(RequestFor(path));
    file->Finish(0);
    // Destroying the writer closes the file before its bytes are read back.
    file.reset();
    EXPECT_TRUE(fs::is_regular_file(path)) << name;
    std::FILE* in = std::fopen(path.c_str(), "rb");
    char start[5] = {};
    ASSERT_EQ(std::fread(start, 1, 4, in), 4u) << name;
    std::fclose(in);
    EXPECT_NE(std::string(start), "an o") << name << " still begins with the old bytes";
  }
}

}  // namespace
}  // namespace fade
