/*
 * Runs the whole intro on a simulated PC with a fixed time of day and one queued key, and turns it
 * into text lines ordered by machine time. ScreenChanges hooks each display refresh and keeps a
 * line only when the mode or the hash of the cells or of the colours changes. The speaker timeline
 * is read after the run. Both kinds of entry are stable-sorted together, and a closing line gives
 * the end cycle and exit code.
 */
#include "golden/golden_log.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <span>
#include <tuple>

#include "demo/driver.h"
#include "testing/simulated_host.h"

namespace fade::testing {
namespace {

// 64-bit FNV-1a: short, stable across builds and platforms.
class Hash {
 public:
  void Add(std::span<const std::uint8_t> bytes) {
    // Each byte is XORed into the value, which is then multiplied by the FNV prime, wrapping
    // modulo 2^64.
    for (const std::uint8_t b : bytes) value_ = (value_ ^ b) * 0x100000001B3;
  }
  void Add(std::uint8_t byte) { Add(std::span(&byte, 1)); }
  std::uint64_t value() const { return value_; }

 private:
  std::uint64_t value_ = 0xCBF29CE484222325;
};

std::uint64_t CellsHash(const DisplayAdapter& display) {
  Hash hash;
  for (const Cell& cell : display.cells()) {
    hash.Add(cell.character);
    hash.Add(cell.attribute);
    hash.Add(cell.background);
  }
  return hash.value();
}

// Palette registers and border are hashed along with the colour registers, so a change to the
// palette alone still gives a new screen line.
std::uint64_t ColoursHash(const DisplayAdapter& display) {
  Hash hash;
  for (const Rgb6& rgb : display.colour_registers()) {
    hash.Add(rgb.r);
    hash.Add(rgb.g);
    hash.Add(rgb.b);
  }
  hash.Add(display.palette_registers());
  hash.Add(display.border());
  return hash.value();
}

struct Entry {
  std::uint64_t at_cycles;
  // For example, a note that starts on the same cycle as a redraw is logged first.
  int order;  // the speaker's change before the picture of the same moment
  std::string text;
};

// Notes every refresh that shows something else than the one before.
class ScreenChanges final : public FrameSink {
 public:
  HostAnswer OnRefresh(const DisplayAdapter& display, std::uint64_t now_cycles) override {
    const auto seen =
        std::make_tuple(display.mode().number, CellsHash(display), ColoursHash(display));
    // The first refresh is logged unconditionally, so the log opens with the starting screen.
    if (entries.empty() || seen != last_) {
      last_ = seen;
      char line[96];
      std::snprintf(line, sizeof line, "screen mode=%02X cells=%016" PRIX64 " colours=%016" PRIX64,
                    std::get<0>(seen), std::get<1>(seen), std::get<2>(seen));
      entries.push_back(Entry{now_cycles, 1, line});
    }
    return HostAnswer::kGoOn;
  }
  std::vector<Entry> entries;

 private:
  std::tuple<std::uint8_t, std::uint64_t, std::uint64_t> last_{};
};

}  // namespace

std::vector<std::string> GoldenRunLog() {
  SimulatedPc pc;
  pc.host.time_of_day = TimeOfDay{12, 0, 0, 0};
  pc.QueueKeyAt(kGoldenKeyAtCycles, KeyWord{' ', 0x39});
  ScreenChanges screen;
  pc.machine.SetFrameSink(&screen);
  const ExitStatus status = RunIntro(pc.machine);

  // The screen entries are moved out, since the sink is not read again after the run.
  std::vector<Entry> entries = std::move(screen.entries);
  for (const SpeakerChange& change : pc.machine.timer.speaker_timeline()) {
    char line[64];
    if (change.sounding) {
      std::snprintf(line, sizeof line, "speaker divisor=%" PRIu32, change.divisor);
    } else {
      std::snprintf(line, sizeof line, "speaker silent");
    }
    // Order 0 sorts a speaker change ahead of a screen entry (order 1) at the same cycle.
    entries.push_back(Entry{change.at_cycles, 0, line});
  }
  // The sort is stable, so entries with equal cycle and order keep the order in which they were
  // collected.
  std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    return std::tie(a.at_cycles, a.order) < std::tie(b.at_cycles, b.order);
  });

  std::vector<std::string> log;
  for (const Entry& entry : entries) {
    log.push_back(std::to_string(entry.at_cycles) + " " + entry.text);
  }
  // The end time and exit code close the log, so a run that ends sooner or later also shows up as
  // a difference.
  log.push_back(std::to_string(pc.machine.clock.now_cycles()) +
                " end exit=" + std::to_string(status.code));
  return log;
}

}  // namespace fade::testing
