#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "demo/driver.h"
#include "host/record/recorder.h"
#include "host/terminal/key_decoder.h"
#include "machine/pc_keyboard.h"
#include "testing/simulated_host.h"

namespace fade {
namespace {

TEST(PrintScreenTest, CountedByTheKeyboardAndNeverStored) {
  struct Case {
    KeyModifiers modifiers;
    bool counts;  // runs the print-screen service
    bool stores;  // puts a word in the buffer
  };
  const std::vector<Case> cases = {
      {{}, true, false},
      {{.shift = true}, true, false},
      {{.ctrl = true}, false, true},  // Ctrl-PrtSc stores 7200h
      {{.alt = true}, false, false},  // Alt-PrtSc is SysRq
  };
  for (const Case& c : cases) {
    Keyboard keyboard(0xFC, true);
    keyboard.Press(PhysicalKey{kPrintScreenSet1, c.modifiers});
    EXPECT_EQ(keyboard.print_screen_presses(), c.counts ? 1u : 0u);
    EXPECT_EQ(keyboard.pending(), c.stores ? 1u : 0u);
  }
}

// Print Screen and Pause as terminals that speak the kitty keyboard protocol send them.
TEST(PrintScreenTest, TheTerminalReadsTheKittyProtocolsCodes) {
  KeyDecoder decoder;
  std::vector<PhysicalKey> keys;
  const std::string bytes = "\x1b[57361u\x1b[57361;2u\x1b[57362u";
  decoder.Feed(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()),
               std::chrono::nanoseconds(0), keys);
  ASSERT_EQ(keys.size(), 3u);
  EXPECT_EQ(keys[0], (PhysicalKey{kPrintScreenSet1, {}}));
  EXPECT_EQ(keys[1], (PhysicalKey{kPrintScreenSet1, {.shift = true}}));
  EXPECT_EQ(keys[2], (PhysicalKey{kPauseSet1, {}}));
}

// A host that presses Print Screen at one refresh, as a front end delivering keys would.
struct PressAt final : FrameSink {
  PressAt(Keyboard& keyboard, std::uint64_t at_cycles) : keyboard(keyboard), at(at_cycles) {}
  HostAnswer OnRefresh(const DisplayAdapter&, std::uint64_t now_cycles) override {
    if (now_cycles >= at && !pressed) {
      keyboard.Press(PhysicalKey{kPrintScreenSet1});
      pressed = true;
    }
    return HostAnswer::kGoOn;
  }
  Keyboard& keyboard;
  std::uint64_t at;
  bool pressed = false;
};

TEST(PrintScreenTest, SavesTheShownPictureInTheNextFreeNumberedFilesAndTellsTheirNames) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("fade-print-screen-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  std::filesystem::path taken = folder / "fade-001.png";
  { std::ofstream(taken) << "taken"; }  // an earlier still is kept
  SimulatedPc pc;
  PressAt host(pc.machine.keyboard, 3 * kTimerClockHz);
  RecordRequest request;
  request.width = 320;
  request.height = 240;
  request.numbered_stills_folder = folder.string();
  std::vector<std::string> told;
  std::string error;
  auto recorder = Recorder::Create(
      request, pc.machine.keyboard, host, [&](const std::string& line) { told.push_back(line); },
      error);
  ASSERT_TRUE(recorder) << error;
  pc.machine.SetFrameSink(recorder.get());
  pc.QueueKeyAt(10 * kTimerClockHz, KeyWord{' ', 0x39});
  RunIntro(pc.machine);
  EXPECT_TRUE(recorder->Finish(pc.machine.clock.now_cycles()));
  const std::string own = (folder / "fade-002.png").string();
  const std::string enlarged = (folder / "fade-002-4x3.png").string();
  EXPECT_EQ(told, std::vector<std::string>{"saved " + own + " and " + enlarged});
  EXPECT_TRUE(std::filesystem::exists(own));
  EXPECT_TRUE(std::filesystem::exists(enlarged));
  EXPECT_EQ(std::filesystem::file_size(taken), 5u);
  // The program never saw the key: the prompt still waited for the space bar.
  EXPECT_GT(pc.machine.clock.now_cycles(), 10 * kTimerClockHz);
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace fade
