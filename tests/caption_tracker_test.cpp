#include "host/captions/caption_tracker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "demo/driver.h"
#include "demo/shown_texts.h"
#include "host/record/caption_spans.h"
#include "host/record/webvtt_file.h"
#include "machine/blink.h"
#include "testing/simulated_host.h"

namespace fade {
namespace {

constexpr std::uint64_t kKeyAtCycles = 10 * kTimerClockHz;
constexpr KeyWord kSpace{' ', 0x39};
// The dialogue's greys are colours 16 (black) to 31 (white); 21, of level 69, is the first
// that stands out from black by a quarter of full brightness.
constexpr std::uint8_t kFirstReadableGrey = 21;

// The whole intro with the tracker watching, and a copy of every picture that changed.
struct TrackedRun : FrameSink {
  TrackedRun() : tracker(ShownTexts(), TitleTexts()) {
    pc.machine.SetFrameSink(this);
    pc.QueueKeyAt(kKeyAtCycles, kSpace);
    RunIntro(pc.machine);
    tracker.Finish(pc.machine.clock.now_cycles());
  }
  HostAnswer OnRefresh(const DisplayAdapter& display, std::uint64_t now_cycles) override {
    screens.OnRefresh(display, now_cycles);
    tracker.Observe(display, BlinkVisible(display, now_cycles), now_cycles);
    for (std::string& text : tracker.TakeStarted())
      started.push_back({now_cycles, std::move(text)});
    return HostAnswer::kGoOn;
  }
  // The first cue of a text.
  const Cue& CueOf(const std::string& text) const {
    for (const Cue& cue : tracker.cues()) {
      if (cue.text == text) return cue;
    }
    throw std::runtime_error("no cue for " + text);
  }

  SimulatedPc pc;
  FrameRecorder screens;
  CaptionTracker tracker;
  std::vector<std::pair<std::uint64_t, std::string>> started;  // taken at each refresh
};

const TrackedRun& WholeRun() {
  static const TrackedRun run;
  return run;
}

// The first picture from `from` on for which `shows` holds, and the first after it for which
// it no longer does; their times.
template <typename Shows>
std::pair<std::uint64_t, std::uint64_t> ShownSpan(const std::vector<ScreenSnapshot>& frames,
                                                  std::uint64_t from, const Shows& shows) {
  std::size_t i = 0;
  while (i < frames.size() && (frames[i].at_cycles < from || !shows(frames[i]))) ++i;
  EXPECT_LT(i, frames.size());
  if (i >= frames.size()) return {0, 0};
  std::size_t j = i;
  while (j < frames.size() && shows(frames[j])) ++j;
  return {frames[i].at_cycles, j < frames.size() ? frames[j].at_cycles : UINT64_MAX};
}

bool RowHas(const ScreenSnapshot& s, int row, const std::string& text) {
  return s.Row(row).find(text) != std::string::npos;
}

// Whether nothing of the credit is on the screen yet.
bool CreditAbsent(const ScreenSnapshot& s) {
  return s.Row(1).find_first_not_of(' ') == std::string::npos;
}

TEST(CaptionTrackerTest, TheCreditAndThePromptLastFromTheirWholeTextToTheKey) {
  const TrackedRun& run = WholeRun();
  const std::string credit(CreditText());
  const std::string prompt = PromptText();
  const auto frames = run.screens.frames();
  const auto credit_span = ShownSpan(frames, 0, [&](const ScreenSnapshot& s) {
    return s.display_mode == 0x12 && s.Row(1).rfind(credit, 0) == 0;
  });
  const auto prompt_span =
      ShownSpan(frames, 0, [&](const ScreenSnapshot& s) { return RowHas(s, 2, prompt); });
  const Cue& credit_cue = run.CueOf(credit);
  const Cue& prompt_cue = run.CueOf(prompt);
  EXPECT_EQ(credit_cue.start_cycles, credit_span.first);
  EXPECT_EQ(credit_cue.end_cycles, credit_span.second);
  EXPECT_EQ(prompt_cue.start_cycles, prompt_span.first);
  EXPECT_EQ(prompt_cue.end_cycles, prompt_span.second);
  // The prompt waits for the key: both texts go with the screen the key clears.
  EXPECT_LT(credit_cue.start_cycles, prompt_cue.start_cycles);
  EXPECT_LE(prompt_cue.start_cycles, kKeyAtCycles);
  EXPECT_GT(prompt_cue.end_cycles, kKeyAtCycles);
}

TEST(CaptionTrackerTest, AFadingLineCountsFromTheFirstReadableGreyUntilItFallsBelowIt) {
  struct Case {
    std::size_t line;  // of the dialogue
    int row;
  };
  const std::vector<Case> cases = {{0, 1}, {3, 11}, {9, 13}, {43, 10}};
  const TrackedRun& run = WholeRun();
  const std::vector<std::string_view> lines = DialogueTexts();
  std::uint64_t from = 0;
  for (const Case& c : cases) {
    std::string text(lines[c.line]);
    text = text.substr(0, text.find_last_not_of(' ') + 1);
    SCOPED_TRACE(text);
    // Where its first letter is; the whole line shares one colour.
    const auto span = ShownSpan(run.screens.frames(), from, [&](const ScreenSnapshot& s) {
      const auto at = s.Row(c.row).find(text);
      return s.display_mode == 0x13 && at != std::string::npos &&
             s.At(c.row, static_cast<int>(at) + 1).attribute >= kFirstReadableGrey;
    });
    const auto cue = std::find_if(run.tracker.cues().begin(), run.tracker.cues().end(),
                                  [&](const Cue& q) { return q.start_cycles == span.first; });
    ASSERT_NE(cue, run.tracker.cues().end());
    EXPECT_EQ(cue->text, text);
    EXPECT_EQ(cue->end_cycles, span.second);
    from = span.second;
  }
}

// The title's flip-book is blank at many refreshes and never shows its second text whole: its
// one caption names both, from the first picture of the whole title to the first blank one
// after its last letter.
TEST(CaptionTrackerTest, TheTitleIsOneCaptionFromTheWholeTitleToItsLastLetter) {
  const TrackedRun& run = WholeRun();
  const std::vector<ScreenSnapshot>& frames = run.screens.frames();
  const auto whole_title = std::find_if(frames.begin(), frames.end(), [](const ScreenSnapshot& s) {
    return s.Row(14).find("Vortexa #6") != std::string::npos;
  });
  ASSERT_NE(whole_title, frames.end());
  // The last picture with a letter of the flip-book, before the credit's first.
  auto last_letter = whole_title;
  for (auto it = whole_title; it != frames.end() && CreditAbsent(*it); ++it) {
    if (!it->Blank()) last_letter = it;
  }
  const auto after = std::next(last_letter);
  ASSERT_NE(after, frames.end());
  ASSERT_TRUE(after->Blank());
  const Cue& title = run.CueOf("Vortexa #6, Cinnabar Demo");
  EXPECT_EQ(title.start_cycles, whole_title->at_cycles);
  EXPECT_EQ(title.end_cycles, after->at_cycles);
  EXPECT_EQ(run.tracker.cues().front().text, title.text);
  EXPECT_EQ(run.started.front(), std::make_pair(title.start_cycles, title.text));
}

TEST(CaptionTrackerTest, EveryTextOnceForEachTimeItIsShownAndNoneInsideALongerOne) {
  const TrackedRun& run = WholeRun();
  std::map<std::string, int> counts;
  for (const Cue& cue : run.tracker.cues()) ++counts[cue.text];
  EXPECT_EQ(run.tracker.cues().size(), 48u);  // title, credit, prompt, 44 lines, motto
  EXPECT_EQ(counts["no you!"], 3);            // three lines of its own
  EXPECT_EQ(counts["you!"], 1);               // not again inside "no you!"
  // The motto stays until the end of the run.
  EXPECT_EQ(run.tracker.cues().back().text, std::string(MottoText()));
  EXPECT_EQ(run.tracker.cues().back().end_cycles, run.pc.machine.clock.now_cycles());
  for (std::size_t i = 1; i < run.tracker.cues().size(); ++i) {
    EXPECT_LE(run.tracker.cues()[i - 1].start_cycles, run.tracker.cues()[i].start_cycles);
  }
}

TEST(CaptionTrackerTest, TheTextsTakenAsTheyStartAreTheCuesAtTheirStarts) {
  const TrackedRun& run = WholeRun();
  std::vector<std::pair<std::uint64_t, std::string>> cue_starts;
  for (const Cue& cue : run.tracker.cues()) cue_starts.emplace_back(cue.start_cycles, cue.text);
  std::vector<std::pair<std::uint64_t, std::string>> started = run.started;
  // Cues that start at one refresh are kept in the order they end.
  std::sort(cue_starts.begin(), cue_starts.end());
  std::sort(started.begin(), started.end());
  EXPECT_EQ(started, cue_starts);
}

// A text screen with a few texts written on it, light grey (readable) or black (not) on black.
struct Written {
  int row;
  int column;
  std::string text;
  bool readable = true;
};
struct Refresh {
  std::vector<Written> screen;
  bool may_differ = true;
  std::optional<std::vector<std::string>> taken;  // what TakeStarted gives after it, if called
};

void Show(DisplayAdapter& display, const std::vector<Written>& screen) {
  display.ScrollUp(0, 0, 24, 79, 0, 0x07);
  for (const Written& w : screen) {
    for (std::size_t i = 0; i < w.text.size(); ++i) {
      display.WriteTextCell(static_cast<std::uint8_t>(w.row),
                            static_cast<std::uint8_t>(w.column + static_cast<int>(i)),
                            static_cast<std::uint8_t>(w.text[i]), w.readable ? 0x07 : 0x00);
    }
  }
}

TEST(CaptionTrackerTest, TakeStartedGivesEachTextOnceEachTimeItBecomesReadable) {
  using Texts = std::vector<std::string>;
  struct Case {
    std::string name;
    std::vector<Refresh> refreshes;
  };
  const Written credit{1, 20, "credit"};
  const Written prompt{3, 10, "prompt"};
  const std::vector<Case> cases = {
      {"together, in the screen's order",
       {{{prompt, {1, 0, "motto"}, credit}, true, Texts{"motto", "credit", "prompt"}}}},
      {"one still shown is not taken again",
       {{{credit}, true, Texts{"credit"}}, {{credit, prompt}, true, Texts{"prompt"}}}},
      {"not taken in between: kept in order",
       {{{prompt}, true, {}},
        {{prompt, credit}, true, {}},
        {{credit}, true, Texts{"prompt", "credit"}}}},
      {"gone and back: taken again",
       {{{credit}, true, Texts{"credit"}}, {{}, true, Texts{}}, {{credit}, true, Texts{"credit"}}}},
      {"from the moment it is readable",
       {{{{1, 20, "credit", false}}, true, Texts{}}, {{credit}, true, Texts{"credit"}}}},
      {"a screen known to be the last one's is not looked at",
       {{{credit}, false, Texts{}}, {{credit}, true, Texts{"credit"}}}},
      {"inside a longer text, not on its own", {{{{5, 0, "no prompt"}}, true, Texts{"no prompt"}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Texts texts = {"credit", "prompt", "motto", "no prompt"};
    CaptionTracker tracker(texts);
    DisplayAdapter display(DisplayConfig::Vga());
    display.SetMode(0x03);
    std::uint64_t now_cycles = 0;
    for (const Refresh& refresh : c.refreshes) {
      Show(display, refresh.screen);
      tracker.Observe(display, true, now_cycles += 1000, refresh.may_differ);
      if (refresh.taken) {
        EXPECT_EQ(tracker.TakeStarted(), *refresh.taken) << "at " << now_cycles;
      }
    }
  }
}

TEST(CaptionSpansTest, OverlappingCuesShareTheirCommonSpan) {
  struct Case {
    std::string name;
    std::vector<Cue> cues;
    std::vector<CaptionSpan> expected;
  };
  const std::vector<Case> cases = {
      {"apart", {{"a", 10, 20}, {"b", 30, 40}}, {{10, 20, {"a"}}, {30, 40, {"b"}}}},
      {"one inside the other's end",
       {{"credit", 10, 50}, {"prompt", 20, 50}},
       {{10, 20, {"credit"}}, {20, 50, {"credit", "prompt"}}}},
      {"back to back", {{"a", 10, 20}, {"b", 20, 30}}, {{10, 20, {"a"}}, {20, 30, {"b"}}}},
      {"crossing",
       {{"a", 10, 30}, {"b", 20, 40}},
       {{10, 20, {"a"}}, {20, 30, {"a", "b"}}, {30, 40, {"b"}}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NonOverlappingSpans(c.cues), c.expected) << c.name;
  }
}

TEST(WebVttTest, TimesToTheNearestMillisecondAndEscapedText) {
  const std::vector<Cue> cues = {
      {"a <b> & c", 596, kTimerClockHz * 3661 + 596'590},
  };
  EXPECT_EQ(WebVttText(cues), "WEBVTT\n\n00:00:00.000 --> 01:01:01.500\na &lt;b&gt; &amp; c\n");
  EXPECT_EQ(WebVttText({}), "WEBVTT\n");
  // 597 cycles is just over half a millisecond.
  EXPECT_EQ(WebVttText(std::vector<Cue>{{"x", 597, 1193}}),
            "WEBVTT\n\n00:00:00.001 --> 00:00:00.001\nx\n");
}

}  // namespace
}  // namespace fade
