/*
 * Runs start-up and shut-down through a simulated PC and checks what each leaves behind: the exit
 * status, the final display mode, text and cursor, the text captured from standard output, the
 * interrupt vectors and DOS break checking. Most tests build a MachineConfig, wrap it in a Harness
 * and hand Run a driver lambda, then compare the status and the captured output with exact strings
 * or regular expressions. Two tests call RunIntro on a SimulatedPc directly, so that the intro's
 * own run-time error is the one reported. Error messages, DOS version checks, the NO87 variable,
 * the coprocessor self-test and hook order are each driven by a table of cases.
 */
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "console/run_time_error.h"
#include "demo/driver.h"
#include "harness.h"

namespace fade {
namespace {

using testing::Harness;
using testing::RowText;
using testing::ScreenIsBlank;

// One second of machine time in timer clock cycles, used to place a queued key and to bound the
// clock after a run.
constexpr std::uint64_t kSecond = kTimerClockHz;

// Goes through every mode the intro visits and ends in text mode with a line on row 19.
void VisitModesAndWriteInText(Console& con) {
  con.screen.SetScreenMode(12);
  con.screen.SetScreenMode(13);
  con.screen.SetScreenMode(11);
  con.screen.SetScreenMode(0);
  // LocateCursor and RowText count from 1, while cursor_row and cursor_column count from 0. So row
  // 19, column 25 puts the text after 24 blanks on row 19, and the cursor ends at row 18, column
  // 24 + 13 = 37.
  con.screen.LocateCursor(19, 25);
  con.screen.PrintInline("the last line");
}

std::string Trimmed(std::string text) {
  // On an all-blank row, find_last_not_of returns npos, and npos + 1 wraps to 0, so everything is
  // erased and "" is returned. Rows 1 and 3 of the error report depend on this.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// With the default VGA start mode, the screen written last by the driver survives the exit with
// its text, cursor position and start cursor shape.
TEST(LifecycleTest, EightyColumnColourTextKeepsTheFinalScreen) {
  Harness h;
  const ExitStatus status = h.Run([&] { VisitModesAndWriteInText(h.con); });
  EXPECT_EQ(status, (ExitStatus{0, true}));
  EXPECT_EQ(h.display().mode().number, 0x03);
  // Trailing blanks are trimmed, so the comparison covers only the 24 leading blanks and the text.
  EXPECT_EQ(Trimmed(RowText(h.display(), 19)), std::string(24, ' ') + "the last line");
  EXPECT_EQ(h.display().cursor_row(), 18);
  EXPECT_EQ(h.display().cursor_column(), 37);
  EXPECT_EQ(h.display().cursor_shape(), DisplayConfig::Vga().start_cursor_shape);
  EXPECT_TRUE(h.pc.host.standard_output.empty());
}

TEST(LifecycleTest, OtherStartModesAreSetAgainAndLeftBlank) {
  struct Case {
    const char* name;
    std::uint8_t mode;
    std::uint8_t columns;
    std::uint8_t rows;
  };
  // The last two cases share mode 0x03 and differ only in rows, so the check is that the 43- and
  // 50-row layouts are also reset and blanked.
  const std::vector<Case> cases = {
      {"40 columns", 0x01, 40, 25},
      {"black and white", 0x02, 80, 25},
      {"43 rows", 0x03, 80, 43},
      {"50 rows", 0x03, 80, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MachineConfig config;
    config.display.start_mode = c.mode;
    config.display.start_columns = c.columns;
    config.display.start_rows = c.rows;
    Harness h(config);
    EXPECT_EQ(h.Run([&] { VisitModesAndWriteInText(h.con); }), (ExitStatus{0, true}));
    EXPECT_EQ(h.display().mode().number, c.mode);
    // Unlike the default start mode, these modes keep nothing the driver wrote.
    EXPECT_TRUE(ScreenIsBlank(h.display()));
  }
}

// The driver leaves the cursor at 1-based row 28, column 70 in a graphics mode. After the exit
// restores 80 by 25 text, the row is held to the last row, 24 from 0, and the column becomes 69
// from 0.
TEST(LifecycleTest, RestoredModeKeepsTheCursorInsideItsStandardGrid) {
  MachineConfig config;
  config.display.start_rows = 43;
  Harness h(config);
  h.Run([&] {
    h.con.screen.SetScreenMode(12);
    h.con.screen.LocateCursor(28, 70);
  });
  EXPECT_EQ(h.display().rows(), 25);
  EXPECT_EQ(h.display().cursor_row(), 24);
  EXPECT_EQ(h.display().cursor_column(), 69);
}

// On a display without graphics modes, the intro itself fails. The report uses rows 1 to 4: a
// blank row, the message, a blank row and the prompt. The key queued at five seconds answers the
// prompt.
TEST(LifecycleTest, FailureOnATextOnlyDisplayIsReportedOnScreenWithAKeyPrompt) {
  MachineConfig config;
  config.display = DisplayConfig::TextOnly();
  SimulatedPc pc(config);
  // The key is queued at five seconds so that it arrives after the busy pause checked at the end.
  pc.QueueKeyAt(5 * kSecond, KeyWord{'x', 0x2D});
  const ExitStatus status = RunIntro(pc.machine);
  EXPECT_EQ(status, (ExitStatus{0, true}));

  const DisplayAdapter& display = pc.machine.display;
  EXPECT_EQ(display.mode().number, 0x03);
  EXPECT_EQ(Trimmed(RowText(display, 1)), "");
  // The address is only required to be two groups of four upper-case hex digits here.
  // ReportLocationIsTheSameOnEveryRun checks that it does not vary.
  EXPECT_TRUE(std::regex_match(
      Trimmed(RowText(display, 2)),
      std::regex("Illegal function call in module FADE     at address [0-9A-F]{4}:[0-9A-F]{4}")))
      << RowText(display, 2);
  EXPECT_EQ(Trimmed(RowText(display, 3)), "");
  EXPECT_EQ(Trimmed(RowText(display, 4)), "Hit any key to return to system");
  EXPECT_EQ(display.cursor_row(), 4);  // the line end after the key
  // The key that answered the prompt is consumed rather than left for the shell.
  EXPECT_EQ(pc.machine.keyboard.pending(), 0u);
  EXPECT_TRUE(pc.host.standard_output.empty());
  // The busy pause of 200 x 1,000 counting steps comes before the wait.
  EXPECT_GE(pc.machine.clock.now_cycles(), 5 * kSecond);
}

// With standard output sent to a file, the same report is written there between CR LF pairs, no
// key is awaited, and the screen is left blank.
TEST(LifecycleTest, FailureWithRedirectedOutputGoesToTheOutputWithoutAPrompt) {
  MachineConfig config;
  config.display = DisplayConfig::TextOnly();
  config.standard_output = HandleDevice::kFile;
  SimulatedPc pc(config);
  EXPECT_EQ(RunIntro(pc.machine), (ExitStatus{0, true}));
  const std::string& out = pc.host.standard_output;
  EXPECT_TRUE(
      std::regex_match(out, std::regex("\r\nIllegal function call in module FADE     at address "
                                       "[0-9A-F]{4}:[0-9A-F]{4}\r\n")))
      << out;
  EXPECT_TRUE(ScreenIsBlank(pc.machine.display));
}

// Two fresh machines must produce byte-identical reports, address included.
TEST(LifecycleTest, ReportLocationIsTheSameOnEveryRun) {
  std::vector<std::string> reports;
  for (int run = 0; run < 2; ++run) {
    MachineConfig config;
    config.display = DisplayConfig::TextOnly();
    config.standard_output = HandleDevice::kFile;
    SimulatedPc pc(config);
    RunIntro(pc.machine);
    reports.push_back(pc.host.standard_output);
  }
  EXPECT_EQ(reports[0], reports[1]);
}

// Numbers with no message, such as 1 and 200 here, print "Unprintable error". The location is
// printed as upper-case hex with four digits per part, so 0x00AB appears as 00AB.
TEST(LifecycleTest, ErrorNumbersWithoutAMessageAreUnprintable) {
  struct Case {
    int number;
    const char* message;
  };
  for (const Case& c : std::vector<Case>{{1, "Unprintable error"},
                                         {200, "Unprintable error"},
                                         {5, "Illegal function call"},
                                         {6, "Overflow"},
                                         {7, "Out of memory"},
                                         {11, "Division by zero"},
                                         {13, "Type mismatch"},
                                         {14, "Out of string space"}}) {
    MachineConfig config;
    config.standard_output = HandleDevice::kFile;
    Harness h(config);
    h.Run([&] { RaiseRunTimeError(c.number, CodeLocation{0x1234, 0x00AB}); });
    EXPECT_EQ(h.pc.host.standard_output,
              std::string("\r\n") + c.message + " in module FADE     at address 1234:00AB\r\n")
        << "number " << c.number;
  }
}

// Below 2.0, nothing is printed and the status's second field is false. At 2.0, a message is
// printed and the driver is skipped. From 2.10, the driver runs.
TEST(LifecycleTest, SystemVersionChecks) {
  struct Case {
    DosVersion version;
    std::string output;
    ExitStatus status;
    bool driver_runs;
  };
  const std::vector<Case> cases = {
      {{1, 10}, "", {0, false}, false},
      {{2, 0}, "\r\nRequires DOS 2.10 or later\r\n", {0, true}, false},
      {{2, 10}, "", {0, true}, true},
  };
  for (const Case& c : cases) {
    // Labels each case's failures with its version, for example "2.10".
    SCOPED_TRACE(std::to_string(c.version.major) + "." + std::to_string(c.version.minor));
    MachineConfig config;
    config.dos_version = c.version;
    config.standard_output = HandleDevice::kFile;
    Harness h(config);
    bool ran = false;
    EXPECT_EQ(h.Run([&] { ran = true; }), c.status);
    EXPECT_EQ(ran, c.driver_runs);
    EXPECT_EQ(h.pc.host.standard_output, c.output);
  }
}

// Without string space, the report carries no module or address. Every one of the 256 vectors must
// match its value before the run.
TEST(LifecycleTest, NoStringSpaceIsAFatalReport) {
  MachineConfig config;
  config.string_space_available = false;
  config.standard_output = HandleDevice::kFile;
  Harness h(config);
  const InterruptVectors before = h.pc.machine.vectors;
  bool ran = false;
  EXPECT_EQ(h.Run([&] { ran = true; }), (ExitStatus{0, true}));
  EXPECT_FALSE(ran);
  EXPECT_EQ(h.pc.host.standard_output, "\r\nOut of memory\r\n");
  // The loop counts in int so it can reach 256, and casts each index down to the 8-bit vector
  // number. ASSERT stops at the first vector that differs.
  for (int v = 0; v < 256; ++v) {
    ASSERT_EQ(h.pc.machine.vectors.Get(static_cast<std::uint8_t>(v)),
              before.Get(static_cast<std::uint8_t>(v)));
  }
}

// A NO87 value is echoed with its leading blanks dropped, "  ready" becoming "ready" followed by
// CR LF. An empty or all-blank value prints nothing. In every case the run continues without the
// coprocessor.
TEST(LifecycleTest, No87IsEchoedBeforeAnythingElseAndTheRunGoesOn) {
  struct Case {
    const char* entry;
    std::string output;
  };
  for (const Case& c :
       std::vector<Case>{{"NO87=  ready", "ready\r\n"}, {"NO87=", ""}, {"NO87=   ", ""}}) {
    MachineConfig config;
    // PATH is placed first so that NO87 is found even when it is not the first environment entry.
    config.environment = {"PATH=C:\\", c.entry};
    config.standard_output = HandleDevice::kFile;
    Harness h(config);
    bool ran = false;
    EXPECT_EQ(h.Run([&] { ran = true; }), (ExitStatus{0, true}));
    EXPECT_TRUE(ran);
    EXPECT_FALSE(h.con.lifecycle.coprocessor_in_use());
    EXPECT_EQ(h.pc.host.standard_output, c.output) << c.entry;
  }
}

// A failed self-test ends with status 255 and the R6002 text before the driver runs. With NO87
// set, the same failed self-test is ignored and only the value x is echoed.
TEST(LifecycleTest, FailedCoprocessorSelfTestEndsWithR6002UnlessNo87) {
  MachineConfig config;
  config.coprocessor_self_test_passes = false;
  config.standard_output = HandleDevice::kFile;
  {
    Harness h(config);
    bool ran = false;
    EXPECT_EQ(h.Run([&] { ran = true; }), (ExitStatus{255, true}));
    EXPECT_FALSE(ran);
    EXPECT_EQ(h.pc.host.standard_output,
              "\r\nrun-time error R6002\r\n- floating point not loaded\r\n");
  }
  // The same config is reused; only the environment changes, so NO87 alone accounts for the
  // different outcome.
  config.environment = {"NO87=x"};
  Harness h(config);
  EXPECT_EQ(h.Run([] {}), (ExitStatus{0, true}));
  EXPECT_EQ(h.pc.host.standard_output, "x\r\n");
}

// During the run, break checking is off, the divide-error vector is replaced, and the original
// timer and keyboard vectors are copied into spare slots. Afterwards, all 256 vectors and break
// checking must be back as they were.
TEST(LifecycleTest, TerminationPutsBackVectorsAndBreakChecking) {
  MachineConfig config;
  config.break_check = true;
  Harness h(config);
  const InterruptVectors before = h.pc.machine.vectors;
  // This starts true, so the false expected afterwards can only come from the driver's reading.
  bool break_check_during_run = true;
  h.Run([&] {
    break_check_during_run = h.pc.machine.dos.break_check();
    EXPECT_NE(h.pc.machine.vectors.Get(vectors::kDivideError), before.Get(vectors::kDivideError));
    EXPECT_EQ(h.pc.machine.vectors.Get(vectors::kSpareTimer), before.Get(vectors::kTimer));
    EXPECT_EQ(h.pc.machine.vectors.Get(vectors::kSpareKeyboard), before.Get(vectors::kKeyboard));
  });
  EXPECT_FALSE(break_check_during_run);
  EXPECT_TRUE(h.pc.machine.dos.break_check());
  for (int v = 0; v < 256; ++v) {
    ASSERT_EQ(h.pc.machine.vectors.Get(static_cast<std::uint8_t>(v)),
              before.Get(static_cast<std::uint8_t>(v)))
        << "vector " << v;
  }
}

// Slots run in ascending slot order whatever order they were filled in: r9 is filled before r2 but
// runs after it. Startup hooks run before reset hooks, then the driver, then exit hooks. Each
// list's size is its highest filled slot plus one: 6 gives 7, 9 gives 10 and 2 gives 3.
TEST(LifecycleTest, HookListsRunTheirFilledSlotsInSlotOrder) {
  Harness h;
  std::string order;
  h.con.lifecycle.hooks().startup.Fill(6, [&] { order += "s6 "; });
  h.con.lifecycle.hooks().reset.Fill(9, [&] { order += "r9 "; });
  h.con.lifecycle.hooks().reset.Fill(2, [&] { order += "r2 "; });
  h.con.lifecycle.hooks().exit.Fill(2, [&] { order += "x2 "; });
  h.Run([&] { order += "driver "; });
  EXPECT_EQ(order, "s6 r2 r9 driver x2 ");
  EXPECT_EQ(h.con.lifecycle.hooks().startup.size(), 7u);
  EXPECT_EQ(h.con.lifecycle.hooks().reset.size(), 10u);
  EXPECT_EQ(h.con.lifecycle.hooks().exit.size(), 3u);
}

}  // namespace
}  // namespace fade
