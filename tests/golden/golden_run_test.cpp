#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "golden/golden_log.h"

namespace fade::testing {
namespace {

std::vector<std::string> ReadLines(const char* path) {
  std::vector<std::string> lines;
  std::ifstream file(path);
  for (std::string line; std::getline(file, line);) lines.push_back(line);
  return lines;
}

// When anything moves, by one refresh or one cycle of a note, the first entry that differs
// says what and when. Regenerate the log only when timing was meant to change.
TEST(GoldenRunTest, TheWholeIntroHappensWhenItAlwaysHas) {
  const std::vector<std::string> expected = ReadLines(FADE_GOLDEN_LOG);
  ASSERT_FALSE(expected.empty()) << "cannot read " << FADE_GOLDEN_LOG;
  const std::vector<std::string> actual = GoldenRunLog();
  for (std::size_t i = 0; i < std::min(expected.size(), actual.size()); ++i) {
    ASSERT_EQ(actual[i], expected[i])
        << "first difference at entry " << i + 1 << " of " << FADE_GOLDEN_LOG;
  }
  ASSERT_EQ(actual.size(), expected.size()) << "the run has a different number of entries";
}

}  // namespace
}  // namespace fade::testing
