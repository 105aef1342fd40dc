#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "console/music_reader/music_settings.h"
#include "console/music_reader/music_variables.h"
#include "console/music_reader/note_queue.h"

namespace fade {

enum class ReadOutcome : std::uint8_t {
  kCarriedOut,  // a command was read and did what it says
  kWithdrawn,   // a note found the queue full; it will be read again from its first character
  kExhausted,   // the text, with its nested texts, has no command left
  kFailed,      // the command is malformed; `error` holds the run-time error number
};

struct ReadResult {
  ReadOutcome outcome = ReadOutcome::kCarriedOut;
  int error = 0;
};

// Reads one music text, one command at a time, changing the settings and handing tones, rests
// and gaps to a queue. It knows nothing of time or of the speaker. One reader serves one call.
class MusicReader {
 public:
  // Texts nest at most this many levels below the text given to the call.
  static constexpr std::size_t kDeepestNesting = 5;

  MusicReader(std::string_view text, const MusicVariables& variables);

  // Reads and carries out the next command. A failing command has no effect; what the commands
  // before it did stays done.
  ReadResult ReadCommand(MusicSettings& settings, EntrySink& queue);

  // Whether a tone or a rest has been read (P0 does not count).
  bool met_note() const { return met_note_; }
  // Whether the note being read again has its sounding part queued already.
  bool sounding_part_queued() const { return sounding_part_queued_; }
  std::size_t depth() const { return depth_; }

 private:
  struct Text {
    std::string_view bytes;
    std::size_t position = 0;
  };

  Text& current() { return texts_[depth_]; }
  int Peek();
  void Skip() { ++current().position; }

  ReadOutcome Command(int letter, MusicSettings& settings, EntrySink& queue);
  ReadOutcome Tone(int letter, MusicSettings& settings, EntrySink& queue);
  ReadOutcome QueueTone(int octave, int semitone, int length, std::size_t dots,
                        const MusicSettings& settings, EntrySink& queue);
  ReadOutcome QueueRest(int length, std::size_t dots, const MusicSettings& settings,
                        EntrySink& queue);
  int Argument(int lowest, int highest);
  int Digits();
  std::size_t Dots();
  const MusicVariables::Value& Reference();
  int NumericReference();
  void ReadNestedText();

  const MusicVariables& variables_;
  std::array<Text, kDeepestNesting + 1> texts_{};
  std::size_t depth_ = 0;
  bool met_note_ = false;
  bool sounding_part_queued_ = false;
};

}  // namespace fade
