/*
 * Parses a music text, one command per call, into settings changes and queue entries. Nested texts
 * sit on a small stack of views with their read positions, and Peek and Skip work on the top one.
 * Any parsing step may throw a Refusal, which ReadCommand turns into a failed result with its
 * error number. A note that finds the queue full is withdrawn: ReadCommand rewinds to its letter
 * so the next call reads it again, and sounding_part_queued_ keeps its sounding part from being
 * queued twice.
 */
#include "console/music_reader/music_reader.h"

#include <cmath>

#include "console/music_reader/error_numbers.h"
#include "console/music_reader/music_notes.h"

namespace fade {
namespace {

// Below every byte value, since Peek returns bytes as unsigned char.
constexpr int kEndOfText = -1;
// A sixth digit is refused, so Digits stays within 99999 and the int cannot overflow.
constexpr int kMostDigits = 5;
constexpr std::size_t kReferenceBytes = 3;

// Semitones of the note letters A to G, counted from C.
constexpr std::array<int, 7> kLetterSemitones = {9, 11, 0, 2, 4, 5, 7};

// Unwinds a malformed command back to `ReadCommand`, which reports its number.
struct Refusal {
  int number;
};

[[noreturn]] void Refuse(int number = kIllegalFunctionCall) {
  throw Refusal{number};
}

bool IsLetter(int c) {
  return c >= 'A' && c <= 'Z';
}

bool IsDigit(int c) {
  return c >= '0' && c <= '9';
}

// A floating value as an argument: the nearest 16-bit integer, halves to the even neighbour.
int RoundToArgument(double value) {
  // The negated form also refuses a NaN, for which both comparisons are false.
  const double nearest = std::nearbyint(value);
  if (!(nearest >= -32768.0 && nearest <= 32767.0)) Refuse(kOverflow);
  return static_cast<int>(nearest);
}

}  // namespace

MusicReader::MusicReader(std::string_view text, const MusicVariables& variables)
    : variables_(variables) {
  // Slot 0 holds the caller's text; nested texts take slots 1 to kDeepestNesting.
  texts_[0] = Text{text, 0};
}

// Blanks are consumed for good but the character returned is not; lowercase letters come back in
// uppercase, and the end of the current text gives kEndOfText even when an outer text has more.
int MusicReader::Peek() {
  Text& text = current();
  while (text.position < text.bytes.size() &&
         (text.bytes[text.position] == ' ' || text.bytes[text.position] == '\t')) {
    ++text.position;
  }
  if (text.position >= text.bytes.size()) return kEndOfText;
  const auto c = static_cast<unsigned char>(text.bytes[text.position]);
  return (c >= 'a' && c <= 'z') ? c - 'a' + 'A' : c;
}

ReadResult MusicReader::ReadCommand(MusicSettings& settings, EntrySink& queue) {
  int letter = Peek();
  // An ended nested text is dropped and reading goes on in its parent, just after the X reference.
  while (letter == kEndOfText) {
    if (depth_ == 0) return {ReadOutcome::kExhausted};
    --depth_;
    letter = Peek();
  }
  // A command lies wholly within one text; its arguments end where that text ends.
  const std::size_t level = depth_;
  // Taken before the letter is skipped, so a withdrawn note is read again from its letter.
  const std::size_t start = current().position;
  Skip();
  try {
    const ReadOutcome outcome = Command(letter, settings, queue);
    if (outcome == ReadOutcome::kWithdrawn) {
      depth_ = level;
      current().position = start;
    }
    return {outcome};
  } catch (const Refusal& refusal) {
    return {ReadOutcome::kFailed, refusal.number};
  }
}

ReadOutcome MusicReader::Command(int letter, MusicSettings& settings, EntrySink& queue) {
  switch (letter) {
    case 'A':
    case 'B':
    case 'C':
    case 'D':
    case 'E':
    case 'F':
    case 'G':
      return Tone(letter, settings, queue);
    case 'N': {
      // N1 to N84 count semitones from octave 0's C: N37 gives octave 36 / 12 = 3, semitone 0.
      const int number = Argument(0, kHighestNoteNumber);
      const std::size_t dots = Dots();
      if (number == 0) return QueueRest(settings.length, dots, settings, queue);
      return QueueTone((number - 1) / 12, (number - 1) % 12, settings.length, dots, settings,
                       queue);
    }
    case 'P': {
      const int length = Argument(0, kHighestLength);
      const std::size_t dots = Dots();
      if (length == 0) return ReadOutcome::kCarriedOut;
      return QueueRest(length, dots, settings, queue);
    }
    case 'O':
      settings.octave = static_cast<std::uint8_t>(Argument(0, kHighestOctave));
      return ReadOutcome::kCarriedOut;
    case '<':
      // Stepping past octave 0 or 6 is ignored, not refused.
      if (settings.octave > 0) --settings.octave;
      return ReadOutcome::kCarriedOut;
    case '>':
      if (settings.octave < kHighestOctave) ++settings.octave;
      return ReadOutcome::kCarriedOut;
    case 'L':
      settings.length = static_cast<std::uint8_t>(Argument(1, kHighestLength));
      return ReadOutcome::kCarriedOut;
    case 'T':
      settings.tempo = static_cast<std::uint8_t>(Argument(kLowestTempo, kHighestTempo));
      return ReadOutcome::kCarriedOut;
    case 'M': {
      // The second letter may follow blanks and is folded to uppercase; the end of the text or any
      // other letter is refused.
      const int which = Peek();
      switch (which) {
        case 'N':
          settings.articulation = Articulation::kNormal;
          break;
        case 'L':
          settings.articulation = Articulation::kLegato;
          break;
        case 'S':
          settings.articulation = Articulation::kStaccato;
          break;
        case 'F':
          settings.mode = MusicMode::kForeground;
          break;
        case 'B':
          settings.mode = MusicMode::kBackground;
          break;
        default:
          Refuse();
      }
      Skip();
      return ReadOutcome::kCarriedOut;
    }
    case 'X':
      ReadNestedText();
      return ReadOutcome::kCarriedOut;
    default:
      Refuse();
  }
}

ReadOutcome MusicReader::Tone(int letter, MusicSettings& settings, EntrySink& queue) {
  int semitone = kLetterSemitones[static_cast<std::size_t>(letter - 'A')];
  const int accidental = Peek();
  // B and E take no sharp and C and F no flat, so the semitone stays within 0 to 11 and indexes
  // kPitchTable in range.
  if (accidental == '#' || accidental == '+') {
    if (letter == 'B' || letter == 'E') Refuse();
    ++semitone;
    Skip();
  } else if (accidental == '-') {
    if (letter == 'C' || letter == 'F') Refuse();
    --semitone;
    Skip();
  }
  int length = settings.length;
  // A length here is plain digits, with no sign or reference; 0 keeps the default length.
  if (IsDigit(Peek())) {
    const int own = Digits();
    if (own > kHighestLength) Refuse();
    if (own != 0) length = own;
  }
  if (Peek() == ';') Skip();
  const std::size_t dots = Dots();
  return QueueTone(settings.octave, semitone, length, dots, settings, queue);
}

ReadOutcome MusicReader::QueueTone(int octave, int semitone, int length, std::size_t dots,
                                   const MusicSettings& settings, EntrySink& queue) {
  met_note_ = true;
  const ToneParts parts = SplitTone(NoteUnits(settings.tempo, length, dots), settings.articulation);
  // On a full queue nothing is queued and the whole note is withdrawn.
  if (!sounding_part_queued_ &&
      !queue.QueueEntry(kNoteKind, parts.sounding_units, NoteFrequency(octave, semitone))) {
    return ReadOutcome::kWithdrawn;
  }
  if (parts.gap_units != 0 && !queue.QueueEntry(kGapKind, parts.gap_units, 0)) {
    // Read again, the note queues only its gap.
    sounding_part_queued_ = true;
    return ReadOutcome::kWithdrawn;
  }
  // Cleared once both parts are in, so the next note queues both.
  sounding_part_queued_ = false;
  return ReadOutcome::kCarriedOut;
}

ReadOutcome MusicReader::QueueRest(int length, std::size_t dots, const MusicSettings& settings,
                                   EntrySink& queue) {
  met_note_ = true;
  // A rest is one kNoteKind entry at frequency 0, the silence divisor, with its full units and no
  // articulation split.
  if (!queue.QueueEntry(kNoteKind, NoteUnits(settings.tempo, length, dots), 0)) {
    return ReadOutcome::kWithdrawn;
  }
  return ReadOutcome::kCarriedOut;
}

int MusicReader::Argument(int lowest, int highest) {
  int c = Peek();
  // A letter here means the argument is missing.
  if (c == kEndOfText || IsLetter(c)) Refuse();
  bool negative = false;
  // Each '-' flips the sign: "--3" gives 3 and "+-3" gives -3.
  while (c == '+' || c == '-') {
    if (c == '-') negative = !negative;
    Skip();
    c = Peek();
    if (c == kEndOfText) Refuse();
  }
  int value = 0;
  if (c == '=') {
    Skip();
    value = NumericReference();
  } else {
    // No digits give 0: "O;" sets octave 0, while "L;" is refused as below 1.
    value = Digits();
  }
  if (negative) value = -value;
  if (Peek() == ';') Skip();
  if (value < lowest || value > highest) Refuse();
  return value;
}

int MusicReader::Digits() {
  int value = 0;
  int count = 0;
  for (int c = Peek(); IsDigit(c); c = Peek()) {
    if (count == kMostDigits) Refuse();
    value = value * 10 + (c - '0');
    ++count;
    Skip();
  }
  return value;
}

std::size_t MusicReader::Dots() {
  std::size_t dots = 0;
  while (Peek() == '.') {
    ++dots;
    Skip();
  }
  return dots;
}

const MusicVariables::Value& MusicReader::Reference() {
  Peek();  // blanks before the type byte; none is a valid type byte anyway
  Text& text = current();
  // A reference cannot run on into an enclosing text; fewer than three bytes left is refused.
  if (text.bytes.size() - text.position < kReferenceBytes) Refuse();
  // The three bytes are binary: they are taken as they stand, without case or blank rules.
  const auto byte = [&](std::size_t i) {
    return static_cast<std::uint8_t>(text.bytes[text.position + i]);
  };
  const std::uint8_t type = byte(0);
  // Type bytes 9 and up are refused here; the smaller ones that name no type fail in Find.
  if (type >= kFirstRefusedTypeByte) Refuse();
  const auto address = static_cast<std::uint16_t>(byte(1) | byte(2) << 8);
  text.position += kReferenceBytes;
  // Null when no variable sits at the address or its type differs from the type byte.
  const MusicVariables::Value* value = variables_.Find(type, address);
  if (value == nullptr) Refuse();
  return *value;
}

int MusicReader::NumericReference() {
  const MusicVariables::Value& value = Reference();
  // An integer is taken as it is; single and double values are rounded, beyond 16 bits refused
  // with overflow (6); a string is a type mismatch (13).
  if (const auto* integer = std::get_if<std::int16_t>(&value)) return *integer;
  if (const auto* single = std::get_if<float>(&value)) return RoundToArgument(*single);
  if (const auto* real = std::get_if<double>(&value)) return RoundToArgument(*real);
  Refuse(kTypeMismatch);
}

void MusicReader::ReadNestedText() {
  const MusicVariables::Value& value = Reference();
  const auto* nested = std::get_if<std::string>(&value);
  if (nested == nullptr) Refuse(kTypeMismatch);
  // A sixth nested level is refused as out of memory (7).
  if (depth_ == kDeepestNesting) Refuse(kOutOfMemory);
  ++depth_;
  // The view refers to the string stored in the table, which must outlive the reader and stay
  // unmodified while it reads.
  texts_[depth_] = Text{*nested, 0};
}

}  // namespace fade
