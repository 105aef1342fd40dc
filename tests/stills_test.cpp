#include "host/record/stills.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "machine/clock.h"

namespace fade {
namespace {

std::uint64_t Cycles(double seconds) {
  return static_cast<std::uint64_t>(seconds * static_cast<double>(kTimerClockHz) + 0.5);
}

bool Exists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0;
}

// A still at a set moment, with refreshes at 1, 2 and 3 s and the run's end after them.
TEST(StillsTest, TheSetMomentUpToTheRunsEndIsSavedAndOnePastItIsMissed) {
  struct Case {
    double at;
    double end;
    bool saved;
    std::string notice;  // the start of the one told, if any
  };
  const std::vector<Case> cases = {
      {2.5, 3.6, true, ""},
      // After the last refresh, before the end: that refresh's picture was shown then.
      {3.5, 3.6, true, ""},
      {3.6, 3.6, true, ""},
      {4.0, 3.6, false, "the run ended at 3.60 s, before the screenshot at 4.00 s"},
      // Close moments are told apart.
      {3.6004, 3.6001, false, "the run ended at 3.6001 s, before the screenshot at 3.6004 s"},
  };
  char name[] = "/tmp/stills_test.XXXXXX";
  ASSERT_NE(::mkdtemp(name), nullptr);
  const std::string folder = name;
  const DisplayAdapter display(DisplayConfig::Vga());
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    const std::string path = folder + "/still" + std::to_string(i) + ".png";
    Stills stills(64, 48, Cycles(c.at), path, folder);
    for (const double refresh : {1.0, 2.0, 3.0}) stills.OnRefresh(display, true, Cycles(refresh));
    stills.Finish(Cycles(c.end));
    const std::vector<std::string> notices = stills.TakeNotices();
    SCOPED_TRACE("at=" + std::to_string(c.at) + " end=" + std::to_string(c.end));
    EXPECT_EQ(Exists(path), c.saved);
    EXPECT_EQ(stills.missed(), !c.saved);
    EXPECT_FALSE(stills.failed());
    if (c.notice.empty()) {
      EXPECT_TRUE(notices.empty()) << notices.front();
    } else {
      ASSERT_EQ(notices.size(), 1u);
      EXPECT_EQ(notices.front().rfind(c.notice, 0), 0u) << notices.front();
    }
  }
  std::system(("rm -rf '" + folder + "'").c_str());
}

}  // namespace
}  // namespace fade
