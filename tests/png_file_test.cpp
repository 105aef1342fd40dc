#include "host/record/png_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace fade {
namespace {

class PngFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char name[] = "/tmp/png_file_test.XXXXXX";
    ASSERT_NE(::mkdtemp(name), nullptr);
    folder_ = name;
  }
  void TearDown() override { std::system(("rm -rf '" + folder_ + "'").c_str()); }

  PixelRows Picture() { return PixelRows{4, 3, 4, pixels_}; }
  std::string folder_;
  std::vector<std::uint32_t> pixels_ = std::vector<std::uint32_t>(12, 0xFF336699);
};

TEST_F(PngFileTest, WritesANewFileAndOverAnExistingOne) {
  const std::string path = folder_ + "/still.png";
  std::string error;
  ASSERT_TRUE(WritePng(path, Picture(), false, error)) << error;
  ASSERT_TRUE(WritePng(path, Picture(), false, error)) << error;
  std::ifstream file(path, std::ios::binary);
  std::string signature(8, '\0');
  file.read(signature.data(), 8);
  EXPECT_EQ(signature, "\x89PNG\r\n\x1a\n");
  // A numbered still never replaces one that is there.
  EXPECT_FALSE(WritePng(path, Picture(), true, error));
}

// What was there before the still is the user's, even when the still cannot be written into
// it: a link to a full device stays a link.
TEST_F(PngFileTest, AFailedWriteLeavesWhatWasThereBefore) {
  const std::string link = folder_ + "/full.png";
  ASSERT_EQ(::symlink("/dev/full", link.c_str()), 0);
  std::string error;
  EXPECT_FALSE(WritePng(link, Picture(), false, error));
  EXPECT_FALSE(error.empty());
  struct stat info {};
  ASSERT_EQ(::lstat(link.c_str(), &info), 0) << "the link was removed";
  EXPECT_TRUE(S_ISLNK(info.st_mode));
}

}  // namespace
}  // namespace fade
