/*
 * Tests the music-text reader and its note queue. Play feeds a text to MusicReader::ReadCommand
 * one command at a time, starting from default MusicSettings, and drains the NoteQueue after each
 * command so that it never fills. The table tests compare the collected entries, the final
 * settings and the error number against expected values. Other tests cover references into a
 * caller's MusicVariables table. The last two tests drive the queue directly: filling it until the
 * reader withdraws a note and then resumes, and cycling it until entries wrap past the end of its
 * byte ring.
 */
#include "console/music_reader/music_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/music_reader/error_numbers.h"
#include "console/music_reader/music_notes.h"
#include "music_entries.h"

namespace fade {

namespace {

using testing::Gap;
using testing::Rest;
using testing::Tone;

// At the defaults (tempo 120, length 4, normal) a tone sounds 262 ticks and rests 37.
constexpr std::uint16_t kQuarterTicks = 262;
// A quarter tone and its gap together take 262 + 37 = 299 ticks.
constexpr std::uint16_t kQuarterGapTicks = 37;
// At the default octave 4, NoteFrequency(4, 0) gives 1047 Hz, which ToneDivisor turns into 1139.
constexpr std::uint16_t kC4 = 1139;  // 1047 Hz
constexpr std::uint16_t kD4 = 1015;  // 1175 Hz

// Holds what a text produced: every queued entry in order, the settings as the last command left
// them, and the error number, which stays 0 when nothing failed.
struct Played {
  std::vector<NoteEntry> entries;
  MusicSettings settings;
  int error = 0;
};

// Reads a whole text from the defaults into a queue with room enough.
Played Play(const std::string& text, const MusicVariables& variables = {}) {
  Played played;
  NoteQueue queue;
  MusicReader reader(text, variables);
  for (;;) {
    // Each call reads at most one command and may add entries, change settings, or both.
    const ReadResult read = reader.ReadCommand(played.settings, queue);
    // A failed command still leaves earlier entries, and possibly its own, in the queue; the drain
    // after the loop collects them. This is why "C=" yields a C and an error.
    if (read.outcome == ReadOutcome::kFailed) played.error = read.error;
    if (read.outcome == ReadOutcome::kFailed || read.outcome == ReadOutcome::kExhausted) break;
    // Withdrawal only happens when the queue is full. Because the queue is emptied after every
    // command, any withdrawal here is a failure.
    EXPECT_NE(read.outcome, ReadOutcome::kWithdrawn) << "text=" << text;
    for (const NoteEntry& entry : queue.Waiting()) played.entries.push_back(entry);
    queue.Clear();
  }
  for (const NoteEntry& entry : queue.Waiting()) played.entries.push_back(entry);
  return played;
}

// Octave 2 is checked semitone by semitone, along with the lowest note (octave 0, C: 65 Hz, 18356)
// and the highest (octave 6, B: 7902 Hz, 150). A frequency of 0 is expected to give divisor 18.
TEST(MusicNotesTest, OctaveTwoPitchesAndTheExtremes) {
  struct Case {
    int octave;
    int semitone;
    std::uint16_t frequency_hz;
    std::uint16_t divisor;
  };
  const std::vector<Case> cases = {
      {2, 0, 262, 4554}, {2, 1, 277, 4307},  {2, 2, 294, 4058},  {2, 3, 311, 3836},
      {2, 4, 330, 3615}, {2, 5, 349, 3418},  {2, 6, 370, 3224},  {2, 7, 392, 3043},
      {2, 8, 415, 2875}, {2, 9, 440, 2711},  {2, 10, 466, 2560}, {2, 11, 494, 2415},
      {0, 0, 65, 18356}, {6, 11, 7902, 150}, {4, 0, 1047, 1139},
  };
  for (const Case& c : cases) {
    const std::uint16_t f = NoteFrequency(c.octave, c.semitone);
    EXPECT_EQ(f, c.frequency_hz) << "octave " << c.octave << " semitone " << c.semitone;
    EXPECT_EQ(ToneDivisor(f), c.divisor) << "octave " << c.octave << " semitone " << c.semitone;
  }
  EXPECT_EQ(ToneDivisor(0), 18);
}

TEST(MusicReaderTest, TextsAgainstTheirEntriesOrTheirError) {
  struct Case {
    std::string text;
    std::vector<NoteEntry> entries;
    int error;
  };
  // One default C: a quarter tone at octave 4 followed by its articulation gap.
  const std::vector<NoteEntry> c4 = {Tone(kQuarterTicks, kC4), Gap(kQuarterGapTicks)};
  // Rests scale inversely with tempo: P1 is 4500 ticks at T32 and 564 at T255. A dot multiplies by
  // 1.5 (262 becomes 393 and 37 becomes 55). MS splits 300 ticks into 225 and 75, and ML gives 300
  // with no gap. Five digits are read but six are refused. Two minus signs cancel, and -0 counts
  // as 0.
  const std::vector<Case> cases = {
      {"C", c4, 0},
      {"", {}, 0},
      // Tempo range: 32 to 255 (a whole rest at 32 is 3000 units).
      {"T31", {}, kIllegalFunctionCall},
      {"T32 P1", {Rest(4500)}, 0},
      {"T255 P1", {Rest(564)}, 0},
      {"T256", {}, kIllegalFunctionCall},
      {"T300", {}, kIllegalFunctionCall},
      // Lengths: L 1 to 64; a note's own length 0 means the default, 65 is refused.
      {"L0", {}, kIllegalFunctionCall},
      {"L65", {}, kIllegalFunctionCall},
      {"L64 N0", {Rest(18)}, 0},
      {"C0", c4, 0},
      {"C65", {}, kIllegalFunctionCall},
      {"C64", {Tone(15, kC4), Gap(1)}, 0},
      {"C00004", c4, 0},
      {"C000004", {}, kIllegalFunctionCall},
      {"T000120", {}, kIllegalFunctionCall},
      // P0 does nothing; N0 is a rest of the default length; N1 to N84 span octaves 0 to 6.
      {"P0", {}, 0},
      {"P65", {}, kIllegalFunctionCall},
      {"N0", {Rest(300)}, 0},
      {"N1", {Tone(kQuarterTicks, 18356), Gap(kQuarterGapTicks)}, 0},
      {"N84", {Tone(kQuarterTicks, 150), Gap(kQuarterGapTicks)}, 0},
      {"N85", {}, kIllegalFunctionCall},
      {"O2 N49", {Tone(kQuarterTicks, kC4), Gap(kQuarterGapTicks)}, 0},
      // Octave limits.
      {"O0 < C", {Tone(kQuarterTicks, 18356), Gap(kQuarterGapTicks)}, 0},
      {"O6 > B", {Tone(kQuarterTicks, 150), Gap(kQuarterGapTicks)}, 0},
      {"O7", {}, kIllegalFunctionCall},
      // Accidentals.
      {"B#", {}, kIllegalFunctionCall},
      {"B+", {}, kIllegalFunctionCall},
      {"E#", {}, kIllegalFunctionCall},
      {"E+", {}, kIllegalFunctionCall},
      {"C-", {}, kIllegalFunctionCall},
      {"F-", {}, kIllegalFunctionCall},
      {"A-", {Tone(kQuarterTicks, 718), Gap(kQuarterGapTicks)}, 0},
      {"G#", {Tone(kQuarterTicks, 718), Gap(kQuarterGapTicks)}, 0},
      {"C#", {Tone(kQuarterTicks, 1075), Gap(kQuarterGapTicks)}, 0},
      {"C+", {Tone(kQuarterTicks, 1075), Gap(kQuarterGapTicks)}, 0},
      {"D-", {Tone(kQuarterTicks, 1075), Gap(kQuarterGapTicks)}, 0},
      // Lower case and blanks everywhere, digits included.
      {"t 1 8 0 o 2 g", {Tone(174, 3043), Gap(24)}, 0},
      {"T180O2G", {Tone(174, 3043), Gap(24)}, 0},
      {"\tc\t4 .", {Tone(393, kC4), Gap(55)}, 0},
      // Dots at tempo 120.
      {"C4.", {Tone(393, kC4), Gap(55)}, 0},
      {"C4..", {Tone(459, kC4), Gap(64)}, 0},
      {"P4.", {Rest(450)}, 0},
      {"N0.", {Rest(450)}, 0},
      // Articulation.
      {"MS C", {Tone(225, kC4), Gap(75)}, 0},
      {"ML C", {Tone(300, kC4)}, 0},
      {"MS MN C", c4, 0},
      {"m l c", {Tone(300, kC4)}, 0},
      {"M", {}, kIllegalFunctionCall},
      {"MX", {}, kIllegalFunctionCall},
      // The shortest tone: 5 units, sounding 4, no gap.
      {"T255 L64 C", {Tone(6, kC4)}, 0},
      // Separators.
      {"T120;O4;C", c4, 0},
      {"C;D",
       {Tone(kQuarterTicks, kC4), Gap(kQuarterGapTicks), Tone(kQuarterTicks, kD4),
        Gap(kQuarterGapTicks)},
       0},
      {"C4;", c4, 0},
      {"MF;", {}, kIllegalFunctionCall},
      {";C", {}, kIllegalFunctionCall},
      {"C.;", {Tone(393, kC4), Gap(55)}, kIllegalFunctionCall},
      {"T120,C", {}, kIllegalFunctionCall},
      {"O,C", {}, kIllegalFunctionCall},
      {"P;C", c4, 0},
      {"N;", {Rest(300)}, 0},
      {"T;", {}, kIllegalFunctionCall},
      // Arguments: required, signs, and the whole number against the range.
      {"T", {}, kIllegalFunctionCall},
      {"T C", {}, kIllegalFunctionCall},
      {"T-", {}, kIllegalFunctionCall},
      {"T+ ", {}, kIllegalFunctionCall},
      {"T-120", {}, kIllegalFunctionCall},
      {"T--120 C", c4, 0},
      {"T+120 +C", {}, kIllegalFunctionCall},
      {"O-0C", {Tone(kQuarterTicks, 18356), Gap(kQuarterGapTicks)}, 0},
      {"L99999", {}, kIllegalFunctionCall},
      {"C-4", {}, kIllegalFunctionCall},
      // Characters that start no command; what came before stays queued.
      {"H", {}, kIllegalFunctionCall},
      {"1", {}, kIllegalFunctionCall},
      {"C=", c4, kIllegalFunctionCall},
      {"CZ", c4, kIllegalFunctionCall},
      {"X", {}, kIllegalFunctionCall},
      {"X\x03\x01", {}, kIllegalFunctionCall},
      {"O=\x02", {}, kIllegalFunctionCall},
      // The Fanfare's join: a flat E, then a rest of length 24.
      {"L2 E-P24", {Tone(525, 958), Gap(75), Rest(49)}, 0},
  };
  // Each text starts from fresh defaults, so cases cannot affect one another.
  for (const Case& c : cases) {
    const Played played = Play(c.text);
    EXPECT_EQ(played.error, c.error) << "text=" << c.text;
    EXPECT_EQ(played.entries, c.entries) << "text=" << c.text;
  }
}

// A failing command leaves the settings as the earlier commands set them. "T200 T300" keeps tempo
// 200, "O3 O7" keeps octave 3, and "L16 MB M;" keeps length 16 and background mode.
TEST(MusicReaderTest, SettingsChangeOnlyByCommandsThatSucceed) {
  struct Case {
    std::string text;
    MusicSettings settings;
    int error;
  };
  // Settings are listed as tempo, octave, length, articulation and mode. The first text is the
  // Fanfare's, and its final L2 is why the length ends at 2.
  const std::vector<Case> cases = {
      {"T180 o2 P2 P8 L8 GGG L2 E-P24 P8 L8 FFF L2 D",
       {180, 2, 2, Articulation::kNormal, MusicMode::kForeground},
       0},
      {"MB ML O0 <<", {120, 0, 4, Articulation::kLegato, MusicMode::kBackground}, 0},
      {"MS O6 >> MF", {120, 6, 4, Articulation::kStaccato, MusicMode::kForeground}, 0},
      {"T200 T300",
       {200, 4, 4, Articulation::kNormal, MusicMode::kForeground},
       kIllegalFunctionCall},
      {"O3 O7", {120, 3, 4, Articulation::kNormal, MusicMode::kForeground}, kIllegalFunctionCall},
      {"L16 MB M;",
       {120, 4, 16, Articulation::kNormal, MusicMode::kBackground},
       kIllegalFunctionCall},
  };
  for (const Case& c : cases) {
    const Played played = Play(c.text);
    EXPECT_EQ(played.error, c.error) << "text=" << c.text;
    EXPECT_EQ(played.settings, c.settings) << "text=" << c.text;
  }
}

// A caller's table of variables, and texts that refer to it.
TEST(MusicReaderTest, ReferencesNameOnlyTheCallersVariables) {
  // Builds the bytes a text uses to name a variable: its type and address.
  const auto ref = [](MusicVariableType type, std::uint16_t address) {
    return MusicVariables::Reference(type, address);
  };
  using T = MusicVariableType;
  MusicVariables variables;
  variables.Set(0x0100, std::int16_t{3});
  variables.Set(0x0102, 2.5f);  // halves go to the even neighbour: 2
  variables.Set(0x0104, 3.5);   // 4
  variables.Set(0x0106, std::string("C D"));
  // This string refers to itself, so reading it nests until the sixth level fails with
  // kOutOfMemory after five Cs have been queued.
  variables.Set(0x0108, std::string("C X") + ref(T::kString, 0x0108));  // refers to itself
  variables.Set(0x010A, std::int16_t{-4});
  variables.Set(0x010C, 1e6);
  variables.Set(0x010E, std::string("T"));
  // This variable's address is the one used by the "address bytes that look like text" case.
  // Reading it sets the octave to the integer 3 and plays C, which is the c3 expected there.
  variables.Set(0x2061, std::string("O=") + ref(T::kInteger, 0x0100) + "C");

  const std::vector<NoteEntry> c2 = {Tone(kQuarterTicks, 4554), Gap(kQuarterGapTicks)};
  // The same C one and two octaves below the default: divisors 4554 and 2281.
  const std::vector<NoteEntry> c3 = {Tone(kQuarterTicks, 2281), Gap(kQuarterGapTicks)};
  const std::vector<NoteEntry> c4 = {Tone(kQuarterTicks, kC4), Gap(kQuarterGapTicks)};
  std::vector<NoteEntry> five_cs;
  // One C per nesting level that succeeds before the sixth level fails.
  for (int level = 0; level < 5; ++level) five_cs.insert(five_cs.end(), c4.begin(), c4.end());

  struct Case {
    std::string name;
    std::string text;
    std::vector<NoteEntry> entries;
    int error;
  };
  const std::vector<Case> cases = {
      {"nested text",
       "X" + ref(T::kString, 0x0106) + "P0",
       {Tone(kQuarterTicks, kC4), Gap(kQuarterGapTicks), Tone(kQuarterTicks, kD4),
        Gap(kQuarterGapTicks)},
       0},
      {"blank before the reference",
       "X " + ref(T::kString, 0x0106) + "P0",
       {Tone(kQuarterTicks, kC4), Gap(kQuarterGapTicks), Tone(kQuarterTicks, kD4),
        Gap(kQuarterGapTicks)},
       0},
      {"address bytes that look like text", "X" + ref(T::kString, 0x2061), c3, 0},
      {"integer", "O=" + ref(T::kInteger, 0x0100) + "C", c3, 0},
      {"single rounded", "O=" + ref(T::kSingle, 0x0102) + ";C", c2, 0},
      {"double rounded", "O=" + ref(T::kDouble, 0x0104) + "C", c4, 0},
      {"negated", "O-=" + ref(T::kInteger, 0x010A) + "C", c4, 0},
      {"beyond 16 bits", "O=" + ref(T::kDouble, 0x010C), {}, kOverflow},
      {"five levels, then a sixth", "X" + ref(T::kString, 0x0108), five_cs, kOutOfMemory},
      {"a command cut by its text's end",
       "X" + ref(T::kString, 0x010E) + "120",
       {},
       kIllegalFunctionCall},
      {"X of a number", "X" + ref(T::kInteger, 0x0100), {}, kTypeMismatch},
      {"= of a string", "O=" + ref(T::kString, 0x0106), {}, kTypeMismatch},
      {"type byte 9", "X" + std::string("\x09\x06\x01", 3), {}, kIllegalFunctionCall},
      {"type byte 255", "X" + std::string("\xFF\x06\x01", 3), {}, kIllegalFunctionCall},
      {"unknown address", "X" + ref(T::kString, 0x0200), {}, kIllegalFunctionCall},
      {"wrong type for the address", "O=" + ref(T::kInteger, 0x0102), {}, kIllegalFunctionCall},
      {"unused type byte", "O=" + std::string("\x05\x00\x01", 3), {}, kIllegalFunctionCall},
  };
  // Every case reads with the same table, so a reference to an address that is not set, or is set
  // with another type, must fail.
  for (const Case& c : cases) {
    const Played played = Play(c.text, variables);
    EXPECT_EQ(played.error, c.error) << c.name;
    EXPECT_EQ(played.entries, c.entries) << c.name;
  }
}

// A note that does not fit is withdrawn and read again; a sounding part already queued is not
// queued twice.
TEST(MusicReaderTest, FullQueueWithdrawsTheNote) {
  struct Case {
    const char* name;
    int entries_before;
    bool sounding_part_queued;
  };
  // 38 five-byte entries fill the queue completely. With 37, the tone fits but its gap does not,
  // so the tone stays queued and is flagged as already queued.
  for (const Case& c : {Case{"no room at all", 38, false}, Case{"room for one", 37, true}}) {
    SCOPED_TRACE(c.name);
    NoteQueue queue;
    for (int i = 0; i < c.entries_before; ++i) ASSERT_TRUE(queue.Add(Rest(1)));
    MusicSettings settings;
    MusicReader reader(" C D", {});
    EXPECT_EQ(reader.ReadCommand(settings, queue).outcome, ReadOutcome::kWithdrawn);
    EXPECT_EQ(reader.sounding_part_queued(), c.sounding_part_queued);
    // Five bytes per entry, plus the tone when it was kept: 37 × 5 + 5 = 190.
    EXPECT_EQ(queue.bytes_in_use(), (c.entries_before + (c.sounding_part_queued ? 1 : 0)) * 5u);

    // The tick takes two entries; the note is read again from its letter, then D follows.
    queue.Take();
    queue.Take();
    EXPECT_EQ(reader.ReadCommand(settings, queue).outcome, ReadOutcome::kCarriedOut);
    EXPECT_FALSE(reader.sounding_part_queued());
    const std::vector<NoteEntry> waiting = queue.Waiting();
    // Copies the last two waiting entries, which must be the re-read C's tone and gap.
    const std::vector<NoteEntry> tail(waiting.end() - 2, waiting.end());
    EXPECT_EQ(tail, (std::vector<NoteEntry>{Tone(kQuarterTicks, kC4), Gap(kQuarterGapTicks)}));
    // Two more takes make room for D's tone and gap.
    queue.Take();
    queue.Take();
    EXPECT_EQ(reader.ReadCommand(settings, queue).outcome, ReadOutcome::kCarriedOut);
    EXPECT_EQ(queue.Waiting().back(), Gap(kQuarterGapTicks));
    EXPECT_EQ(queue.Waiting().end()[-2], Tone(kQuarterTicks, kD4));
  }
}

// The 190-byte ring holds 38 entries. Each of 500 rounds takes one entry and adds one, so every
// entry boundary eventually crosses the end of the ring. Ticks count up so that each Take can be
// checked for first-in, first-out order.
TEST(NoteQueueTest, HoldsThirtyEightEntriesAndWrapsInsideAnEntry) {
  NoteQueue queue;
  int accepted = 0;
  while (queue.Add(NoteEntry{kNoteKind, static_cast<std::uint16_t>(accepted), 0})) ++accepted;
  EXPECT_EQ(accepted, 38);
  EXPECT_EQ(queue.bytes_in_use(), 190u);
  EXPECT_EQ(queue.pending_notes(), 38);

  // Keep it cycling long enough for every entry boundary to cross the ring's end.
  std::uint16_t next_in = 38;
  std::uint16_t next_out = 0;
  for (int round = 0; round < 500; ++round) {
    const auto taken = queue.Take();
    ASSERT_TRUE(taken);
    ASSERT_EQ(taken->ticks, next_out++);
    // Kinds alternate so that pending_notes, which must match the number of note-kind entries,
    // changes as entries wrap.
    const std::uint8_t kind = round % 2 == 0 ? kGapKind : kNoteKind;
    ASSERT_TRUE(queue.Add(NoteEntry{kind, next_in++, 0xABCD}));
  }
  int notes = 0;
  // Summing kind counts note entries when the note kind is 1 and the gap kind is 0. The comparison
  // with pending_notes below depends on this.
  for (const NoteEntry& entry : queue.Waiting()) notes += entry.kind;
  EXPECT_EQ(queue.pending_notes(), notes);
  EXPECT_EQ(queue.Waiting().size(), 38u);
}

}  // namespace
}  // namespace fade
