/*
 * Turns successive screen refreshes into timed cues for the intro's texts. Observe gathers the
 * texts readable at this refresh. It ends a cue for each tracked text no longer among them and
 * starts tracking each newcomer. ObserveFlipBook keeps a separate open-or-closed state for the
 * flip-book, and times its pauses through flip_book_blank_since_. Ended cues go through AddCue
 * into cues_, kept in start order among those past `taken_`. TakeEnded and TakeStarted hand over
 * what has built up since their last calls, and Finish closes everything still open.
 */
#include "host/captions/caption_tracker.h"

#include <algorithm>
#include <cstdlib>

#include "machine/rasteriser.h"

namespace fade {
namespace {

std::string Trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  // Only spaces are trimmed: "  Hi  " gives first 2 and last 3, so substr(2, 2) is "Hi".
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

int Brightness(std::uint32_t pixel) {
  // Red, green and blue are the pixel's bits 16-23, 8-15 and 0-7, and the brightest of the three
  // is its level.
  return static_cast<int>(std::max({(pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF}));
}

bool Readable(const DisplayAdapter& display, const Cell& cell, bool blink_visible) {
  const CellColours colours = ShownColours(display, cell, blink_visible);
  return std::abs(Brightness(colours.foreground) - Brightness(colours.background)) >=
         kReadableContrast;
}

// (The classic algorithms rather than std::ranges: the web build's standard library lacks those.)
template <typename Value>
bool Contains(const std::vector<Value>& values, const Value& value) {
  return std::find(values.begin(), values.end(), value) != values.end();
}

struct Match {
  std::size_t text;
  int row;
  std::size_t first;
  std::size_t last;  // one past
};

// What the only row of the screen that holds anything holds, without the blanks around it.
struct RowText {
  int row = 0;
  int first_column = 0;
  std::string text;
};

// Nothing when the screen is blank or more than one row holds something.
std::optional<RowText> OnlyRow(const DisplayAdapter& display) {
  const bool text_mode = display.mode().kind == DisplayKind::kText;
  std::optional<RowText> found;
  for (int row = 0; row < display.rows(); ++row) {
    int first = -1;
    int last = -1;
    for (int column = 0; column < display.columns(); ++column) {
      const Cell& cell =
          display.At(static_cast<std::uint8_t>(row), static_cast<std::uint8_t>(column));
      if (IsBlankCell(cell, text_mode)) continue;
      if (first < 0) first = column;
      last = column;
    }
    if (first < 0) continue;
    // A second row holding anything gives nothing at once, without scanning further.
    if (found) return std::nullopt;
    std::string text;
    // Blank cells between the first and last non-blank ones stay in the text, so words keep their
    // spaces.
    for (int column = first; column <= last; ++column) {
      text += static_cast<char>(
          display.At(static_cast<std::uint8_t>(row), static_cast<std::uint8_t>(column)).character);
    }
    found = RowText{row, first, std::move(text)};
  }
  return found;
}

}  // namespace

CaptionTracker::CaptionTracker(std::span<const std::string> texts,
                               std::span<const std::string> flip_book) {
  for (const std::string& text : texts) {
    std::string trimmed = Trimmed(text);
    // Empty and duplicate texts are dropped, so each index into texts_ names a distinct text.
    if (trimmed.empty() || Contains(texts_, trimmed)) continue;
    texts_.push_back(std::move(trimmed));
  }
  for (const std::string& text : flip_book) {
    std::string trimmed = Trimmed(text);
    if (trimmed.empty()) continue;
    // The caption joins the trimmed pieces with commas: {"TITLE", " A "} gives "TITLE, A".
    if (!flip_book_caption_.empty()) flip_book_caption_ += ", ";
    flip_book_caption_ += trimmed;
    flip_book_.push_back(std::move(trimmed));
  }
}

void CaptionTracker::ObserveFlipBook(const DisplayAdapter& display, bool blink_visible,
                                     std::uint64_t now_cycles) {
  if (flip_book_.empty()) return;
  if (display.blank()) {
    // Only the first blank refresh is recorded, so a run of blanks counts from where it began.
    if (flip_book_open_ && !flip_book_blank_since_) flip_book_blank_since_ = now_cycles;
    return;
  }
  const auto row = OnlyRow(display);
  const bool piece =
      row && std::any_of(flip_book_.begin(), flip_book_.end(), [&](const std::string& text) {
        return text.find(row->text) != std::string::npos;
      });
  if (flip_book_open_) {
    if (piece) {
      flip_book_blank_since_.reset();
    } else {
      // A refresh showing anything but a piece ends the cue where the blank before it began, or
      // now if there was none.
      EndFlipBook(flip_book_blank_since_.value_or(now_cycles));
    }
    return;
  }
  // The flip-book opens only on its first text, alone on the screen, with every non-space letter
  // readable.
  if (!row || row->text != flip_book_.front()) return;
  for (std::size_t i = 0; i < row->text.size(); ++i) {
    if (row->text[i] == ' ') continue;
    const Cell& cell =
        display.At(static_cast<std::uint8_t>(row->row),
                   static_cast<std::uint8_t>(row->first_column + static_cast<int>(i)));
    if (!Readable(display, cell, blink_visible)) return;
  }
  flip_book_open_ = true;
  flip_book_since_ = now_cycles;
  started_.push_back(flip_book_caption_);
}

void CaptionTracker::EndFlipBook(std::uint64_t at_cycles) {
  flip_book_open_ = false;
  flip_book_blank_since_.reset();
  AddCue(Cue{flip_book_caption_, flip_book_since_, at_cycles});
}

std::vector<std::size_t> CaptionTracker::ReadableTexts(const DisplayAdapter& display,
                                                       bool blink_visible) const {
  std::vector<Match> matches;
  std::string row_text(display.columns(), ' ');
  for (int row = 0; row < display.rows(); ++row) {
    for (int column = 0; column < display.columns(); ++column) {
      row_text[static_cast<std::size_t>(column)] = static_cast<char>(
          display.At(static_cast<std::uint8_t>(row), static_cast<std::uint8_t>(column)).character);
    }
    for (std::size_t t = 0; t < texts_.size(); ++t) {
      const std::string& text = texts_[t];
      // Searching again from one past each hit finds overlapping occurrences too.
      for (auto at = row_text.find(text); at != std::string::npos;
           at = row_text.find(text, at + 1)) {
        matches.push_back(Match{t, row, at, at + text.size()});
      }
    }
  }
  // In the screen's order: texts that become readable together are read top to bottom, left
  // to right.
  std::stable_sort(matches.begin(), matches.end(), [](const Match& a, const Match& b) {
    return a.row != b.row ? a.row < b.row : a.first < b.first;
  });
  // A text inside a longer one at the same place is part of it, readable or not: a refresh may
  // come while a line is drawn again in another colour, its end still in the old one.
  std::vector<std::size_t> readable;
  for (const Match& match : matches) {
    // The strictly-longer test keeps a match from counting itself as the longer one.
    const bool inside_longer = std::any_of(matches.begin(), matches.end(), [&](const Match& other) {
      return other.row == match.row && other.first <= match.first && other.last >= match.last &&
             other.last - other.first > match.last - match.first;
    });
    // A text already found readable is not checked again. An unreadable occurrence still lets a
    // later occurrence of the same text be tried.
    if (inside_longer || Contains(readable, match.text)) continue;
    const std::string& text = texts_[match.text];
    bool all_readable = true;
    for (std::size_t i = 0; i < text.size() && all_readable; ++i) {
      if (text[i] == ' ') continue;
      all_readable = Readable(display,
                              display.At(static_cast<std::uint8_t>(match.row),
                                         static_cast<std::uint8_t>(match.first + i)),
                              blink_visible);
    }
    if (all_readable) readable.push_back(match.text);
  }
  return readable;
}

void CaptionTracker::Observe(const DisplayAdapter& display, bool blink_visible,
                             std::uint64_t now_cycles, bool may_differ) {
  // A flip-book blank for longer than its frames ever are has ended, where the blank began.
  if (flip_book_open_ && flip_book_blank_since_ &&
      now_cycles - *flip_book_blank_since_ >= kFlipBookGapCycles) {
    EndFlipBook(*flip_book_blank_since_);
  }
  // The gap check above runs before this return. That way an unchanged blank screen still ends the
  // flip-book once kFlipBookGapCycles have passed.
  if (!may_differ) return;
  // The flip-book is handled first, so on the refresh it opens its caption lands in started_ ahead
  // of that refresh's texts.
  ObserveFlipBook(display, blink_visible, now_cycles);
  const std::vector<std::size_t> readable = ReadableTexts(display, blink_visible);
  std::vector<Shown> still_shown;
  for (const Shown& shown : shown_) {
    if (Contains(readable, shown.text)) {
      still_shown.push_back(shown);
    } else {
      // A tracked text no longer readable ends at this refresh, which its cue does not include.
      End(shown, now_cycles);
    }
  }
  for (const std::size_t text : readable) {
    const bool known = std::any_of(still_shown.begin(), still_shown.end(),
                                   [&](const Shown& s) { return s.text == text; });
    if (known) continue;
    still_shown.push_back(Shown{text, now_cycles});
    started_.push_back(texts_[text]);
  }
  shown_ = std::move(still_shown);
}

void CaptionTracker::Finish(std::uint64_t end_cycles) {
  // A flip-book whose screen was blank at the end ends where the blank began.
  if (flip_book_open_) EndFlipBook(flip_book_blank_since_.value_or(end_cycles));
  for (const Shown& shown : shown_) End(shown, end_cycles);
  shown_.clear();
}

void CaptionTracker::End(const Shown& shown, std::uint64_t at_cycles) {
  AddCue(Cue{texts_[shown.text], shown.since_cycles, at_cycles});
}

void CaptionTracker::AddCue(Cue cue) {
  // In the order they began, among those not yet taken.
  auto at = cues_.end();
  // Scanning back from the end stops at `taken_`, so cues already handed out never move. Equal
  // starts keep their arrival order. With untaken cues starting at 100 and 300, a new one starting
  // at 200 goes between them.
  while (at != cues_.begin() + static_cast<std::ptrdiff_t>(taken_) &&
         (at - 1)->start_cycles > cue.start_cycles) {
    --at;
  }
  cues_.insert(at, std::move(cue));
}

std::vector<std::string> CaptionTracker::TakeStarted() {
  std::vector<std::string> started;
  // Swapping leaves started_ empty for the next refresh.
  started.swap(started_);
  return started;
}

std::vector<Cue> CaptionTracker::TakeEnded() {
  // cues_ keeps every cue for cues(); only the mark moves past those returned.
  std::vector<Cue> ended(cues_.begin() + static_cast<std::ptrdiff_t>(taken_), cues_.end());
  taken_ = cues_.size();
  return ended;
}

}  // namespace fade
