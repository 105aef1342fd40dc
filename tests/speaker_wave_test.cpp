/*
 * Checks a speaker wave model by replaying timed speaker changes, each a cycle count, an on flag
 * and a divisor, and comparing every level the speaker takes against a table. Levels drives a
 * SpeakerWave in time order. Before each change it takes every edge due earlier, then applies the
 * change, recording a level only when it differs from the last one.
 */
#include "sound/speaker_wave.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace fade {
namespace {

// A level the speaker takes, and from when.
struct Level {
  std::uint64_t at_cycles;
  int level;
  friend bool operator==(const Level&, const Level&) = default;
};

// Lets gtest print a mismatched Level as {cycles, level} in failure messages.
void PrintTo(const Level& l, std::ostream* os) {
  *os << "{" << l.at_cycles << ", " << l.level << "}";
}

// Every level the speaker takes from the changes until `until`, edges and changes in time order.
std::vector<Level> Levels(const std::vector<SpeakerChange>& changes, std::uint64_t until) {
  SpeakerWave wave;
  std::vector<Level> levels;
  const auto record = [&](std::uint64_t at) {
    // The first entry is recorded only if the level is not 0, so a run that stays silent yields an
    // empty list, as the last case expects.
    if (levels.empty() ? wave.level() != 0 : levels.back().level != wave.level()) {
      levels.push_back(Level{at, wave.level()});
    }
  };
  std::size_t next = 0;
  for (;;) {
    // Only edges strictly before the limit are taken, so an edge exactly at `until` is left out.
    // In the first case, edges fall every 1918 cycles from 100, and the one at 7772 equals
    // `until`.
    const std::uint64_t limit = next < changes.size() ? changes[next].at_cycles : until;
    for (auto edge = wave.next_edge_cycles(); edge && *edge < limit;
         edge = wave.next_edge_cycles()) {
      wave.TakeEdge();
      record(*edge);
    }
    if (next == changes.size()) break;
    wave.Apply(changes[next]);
    // A change is recorded at its own cycle, so switching off at 700 shows 0 at 700 rather than at
    // the next edge.
    record(changes[next].at_cycles);
    ++next;
  }
  return levels;
}

TEST(SpeakerWaveTest, LevelsFollowTheChannelAndTheSpeaker) {
  struct Case {
    std::string name;
    std::vector<SpeakerChange> changes;
    std::uint64_t until;
    std::vector<Level> levels;
  };
  // In the odd case, 3043 splits into a 1522-cycle high half and a 1521-cycle low half. In the
  // band case, divisor 60 gives 30-cycle halves with edges at 130 and 160, and `until` of 161
  // keeps the one at 160.
  const std::vector<Case> cases = {
      {"a tone starts high at its count, in halves of divisor / 2",
       {{100, true, 3836}},
       100 + 2 * 3836,
       {{100, 1}, {2018, -1}, {3936, 1}, {5854, -1}}},
      {"an odd divisor holds the high half one cycle longer",
       {{0, true, 3043}},
       2 * 3043 + 1,
       {{0, 1}, {1522, -1}, {3043, 1}, {4565, -1}, {6086, 1}}},
      {"the same count again changes nothing",
       {{0, true, 1000}, {700, true, 1000}},
       2100,
       {{0, 1}, {500, -1}, {1000, 1}, {1500, -1}, {2000, 1}}},
      {"a new count takes effect at the next edge",
       {{0, true, 1000}, {700, true, 400}},
       1500,
       {{0, 1}, {500, -1}, {1000, 1}, {1200, -1}, {1400, 1}}},
      {"silence starts at once: a tone above the band, the held channel, the speaker off",
       {{0, true, 1000},
        {300, true, 18},
        {900, true, 1000},
        {1100, true, 0},
        {1200, true, 1000},
        {1300, false, 1000}},
       3000,
       {{0, 1}, {300, 0}, {900, 1}, {1100, 0}, {1200, 1}, {1300, 0}}},
      {"switched on again, the tone starts afresh in its high half",
       {{0, true, 1000}, {700, false, 1000}, {900, true, 1000}},
       1500,
       {{0, 1}, {500, -1}, {700, 0}, {900, 1}, {1400, -1}}},
      {"the band ends at 20 kHz: divisor 59 is silent, 60 sounds",
       {{0, true, 59}, {100, true, 60}},
       161,
       {{100, 1}, {130, -1}, {160, 1}}},
      {"the playback's start: channel programmed and held, then the silent divisor",
       {{0, false, 0}, {0, true, 0}, {2048, true, 18}},
       10'000,
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Levels(c.changes, c.until), c.levels);
  }
}

}  // namespace
}  // namespace fade
