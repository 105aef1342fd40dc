#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "machine/clock.h"
#include "machine/display_adapter.h"

namespace fade {

// A text shown readably from `start_cycles` up to (not including) `end_cycles`.
struct Cue {
  std::string text;
  std::uint64_t start_cycles = 0;
  std::uint64_t end_cycles = 0;
  friend bool operator==(const Cue&, const Cue&) = default;
};

// A letter is readable when its colour stands out from its background by at least a quarter
// of full brightness, a colour's brightness being its highest level of red, green and blue
// (0 to 255). The credit and the motto end in dark grey (85); a fading dialogue line counts
// from the grey of level 69 up and back down to it.
inline constexpr int kReadableContrast = 64;

// A flip-book's blank screens between its frames shorter than this keep its caption going.
inline constexpr std::uint64_t kFlipBookGapCycles = kTimerClockHz / 4;

// Watches the screen at every refresh for the texts the intro shows, and makes a cue of each
// time one of them is on the screen whole, every letter readable. A text found only inside a
// longer one found at the same place does not count on its own.
//
// A flip-book of texts (`flip_book`: the title, then the letters of the text that follows it)
// is one cue naming them all, from the first refresh that shows its first text whole and
// readable up to the first blank refresh after the last that shows a piece of any of them: the
// blank screens between its frames, shorter than kFlipBookGapCycles, do not end it.
class CaptionTracker {
 public:
  // Blanks around a text cannot be seen: they are left out.
  explicit CaptionTracker(std::span<const std::string> texts,
                          std::span<const std::string> flip_book = {});

  // The screen at a refresh. `may_differ`: false when it is known to be the last one's.
  void Observe(const DisplayAdapter& display, bool blink_visible, std::uint64_t now_cycles,
               bool may_differ = true);
  // The run has ended: every text still shown ends here.
  void Finish(std::uint64_t end_cycles);

  bool any_shown() const { return !shown_.empty() || flip_book_open_; }
  // The texts that became readable since the last call, in the order they did (those of one
  // refresh in the screen's order). A text shown again is there again.
  std::vector<std::string> TakeStarted();
  // The cues ended since the last call, in the order they began.
  std::vector<Cue> TakeEnded();
  // Every cue ended so far, in the order they began.
  const std::vector<Cue>& cues() const { return cues_; }

 private:
  struct Shown {
    std::size_t text = 0;
    std::uint64_t since_cycles = 0;
  };

  std::vector<std::size_t> ReadableTexts(const DisplayAdapter& display, bool blink_visible) const;
  void End(const Shown& shown, std::uint64_t at_cycles);
  void AddCue(Cue cue);
  void ObserveFlipBook(const DisplayAdapter& display, bool blink_visible, std::uint64_t now_cycles);
  void EndFlipBook(std::uint64_t at_cycles);

  std::vector<std::string> texts_;
  std::vector<std::string> flip_book_;  // its texts; the first one starts its cue
  std::string flip_book_caption_;
  bool flip_book_open_ = false;
  std::uint64_t flip_book_since_ = 0;
  std::optional<std::uint64_t> flip_book_blank_since_;
  std::vector<Shown> shown_;
  std::vector<Cue> cues_;
  std::size_t taken_ = 0;
  std::vector<std::string> started_;
};

}  // namespace fade
