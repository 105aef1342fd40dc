/*
 * Checks the one-line progress readout of a recording. ProgressText turns machine cycles done, an
 * optional expected total and the wall time spent into a bar, seconds and a real-time factor, cut
 * to a terminal width when one is given. ProgressLine writes that text to a stream as refreshes
 * arrive, and its Finish wipes it.
 */
#include "host/record/progress_line.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "machine/clock.h"
#include "machine/display_adapter.h"

namespace fade {
namespace {

using std::chrono::milliseconds;

TEST(ProgressLineTest, BarSecondsAndSpeed) {
  struct Case {
    std::uint64_t done_cycles;
    std::optional<std::uint64_t> total_cycles;
    milliseconds elapsed;
    std::string expected;
  };
  // The bar holds 24 marks filled by the done fraction, so 25 s of 100 s gives 6. The factor is
  // machine seconds over wall seconds, 25 / 2.5 = 10.0, and it is left out when no wall time has
  // passed. Past the total the factor still uses all 120 s: 120 / 60 = 2.0.
  const std::vector<Case> cases = {
      {0, 100 * kTimerClockHz, milliseconds(0), "[........................] 0.0 s of 100.0 s"},
      {25 * kTimerClockHz, 100 * kTimerClockHz, milliseconds(2'500),
       "[######..................] 25.0 s of 100.0 s, 10.0x real time"},
      // Past the estimate the bar stays full.
      {120 * kTimerClockHz, 100 * kTimerClockHz, milliseconds(60'000),
       "[########################] 100.0 s of 100.0 s, 2.0x real time"},
      {3 * kTimerClockHz / 2, std::nullopt, milliseconds(500), "1.5 s, 3.0x real time"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ProgressText(c.done_cycles, c.total_cycles, c.elapsed), c.expected);
  }
}

// However narrow the terminal, the line stays on one line: the bar narrows, then goes, then
// the text is cut.
TEST(ProgressLineTest, FitsInTheTerminalsWidth) {
  struct Case {
    std::size_t columns;
    std::string expected;
  };
  // Each kept line is at most one column narrower than the terminal. At 60 columns the bar shrinks
  // to 22 marks, where 25% rounds down to 5, giving 59 characters; at 20 columns it is 19, and at
  // 1 it is empty.
  const std::vector<Case> cases = {
      {100, "[######..................] 25.0 s of 100.0 s, 10.0x real time"},
      {60, "[#####.................] 25.0 s of 100.0 s, 10.0x real time"},
      {40, "25.0 s of 100.0 s, 10.0x real time"},
      {20, "25.0 s of 100.0 s, "},
      {1, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ProgressText(25 * kTimerClockHz, 100 * kTimerClockHz, milliseconds(2'500), c.columns),
              c.expected)
        << "columns=" << c.columns;
  }
}

TEST(ProgressLineTest, RedrawsInPlaceAtMostTenTimesASecondAndIsWipedAtTheEnd) {
  char* buffer = nullptr;
  std::size_t size = 0;
  std::FILE* terminal = open_memstream(&buffer, &size);
  std::chrono::nanoseconds now{0};
  NullFrameSink next;
  const DisplayAdapter display(DisplayConfig::Vga());
  {
    ProgressLine line(
        terminal, 10 * kTimerClockHz, [&] { return now; }, next);
    // Machine time runs three times as fast as wall time here, so one wall second covers 3 of the
    // 10 machine seconds.
    for (int refresh = 1; refresh <= 70; ++refresh) {  // one second at 70 Hz
      now = milliseconds(refresh * 1000 / 70);
      line.OnRefresh(display, static_cast<std::uint64_t>(refresh) * kTimerClockHz / 70 * 3);
    }
    line.Finish();
  }
  // open_memstream sets buffer and size only when the stream is flushed or closed, so the stream
  // is closed before they are read. The line has already been destroyed by then.
  std::fclose(terminal);
  const std::string written(buffer, size);
  std::free(buffer);
  std::size_t redraws = 0;
  for (auto at = written.find('\r'); at != std::string::npos; at = written.find('\r', at + 1)) {
    ++redraws;
  }
  EXPECT_EQ(redraws, 11u) << written;  // ten in the second, then the wipe
  EXPECT_EQ(written.substr(written.size() - 4), "\r\x1b[K");
  EXPECT_EQ(written.find('\n'), std::string::npos);
}

}  // namespace
}  // namespace fade
