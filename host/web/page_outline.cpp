#include "host/web/page_outline.h"

#include <algorithm>
#include <string>
#include <vector>

#include "demo/shown_texts.h"
#include "host/run_options/run_options.h"
#include "host/web/page_captions.h"
#include "host/web/page_imports.h"

namespace fade {
namespace {

struct Said {
  std::string text;
  std::uint64_t at_cycles = 0;
};

// Returns to the browser every so often, so that computing a whole run holds the page up for
// no longer than 8 ms at a time: even on a processor four times slower, no task of it is a
// long one (50 ms), which would delay a click.
class YieldToPage final : public FrameSink {
 public:
  HostAnswer OnRefresh(const DisplayAdapter&, std::uint64_t) override {
    const double now = fade_page_now_ms();
    if (now - since_ms_ < kLongestHoldMs) return HostAnswer::kGoOn;
    fade_page_sleep(now);
    since_ms_ = fade_page_now_ms();
    return HostAnswer::kGoOn;
  }

 private:
  static constexpr double kLongestHoldMs = 8;
  double since_ms_ = fade_page_now_ms();
};

// The inputs of the run the page shows, for its transcript.
RunInputs& ToldInputs() {
  static RunInputs inputs;
  return inputs;
}

void TellTranscript(const RunInputs& inputs) {
  const std::vector<std::string> texts = ShownTexts();
  const std::vector<std::string> title = TitleTexts();
  // Each text as it becomes readable, with its moment.
  std::vector<Said> said;
  NullFrameSink nothing_after;
  PageCaptions transcript(texts, title, nothing_after,
                          [&said](const std::string& text, std::uint64_t at_cycles) {
                            said.push_back({text, at_cycles});
                          });
  const auto outline = OutlineRun(inputs, MachineConfig{}, &transcript);
  if (!outline) return;
  // With the key pressed at the prompt's first poll no refresh shows the prompt, yet a viewer
  // who waits reads it there.
  const std::string prompt = PromptText();
  const auto prompt_at = outline->scene_at_cycles[static_cast<std::size_t>(Scene::kKeyPrompt)];
  if (prompt_at &&
      std::none_of(said.begin(), said.end(), [&](const Said& s) { return s.text == prompt; })) {
    const auto after = std::find_if(said.begin(), said.end(),
                                    [&](const Said& s) { return s.at_cycles > *prompt_at; });
    said.insert(after, Said{prompt, *prompt_at});
  }
  fade_page_transcript_begin();
  for (const Said& s : said) fade_page_transcript_text(s.text.c_str(), MomentSeconds(s.at_cycles));
  fade_page_transcript_end();
}

}  // namespace

std::optional<RunOutline> TellOutline(const RunInputs& inputs) {
  YieldToPage yield;
  const auto outline = OutlineRun(inputs, MachineConfig{}, &yield);
  if (!outline) return std::nullopt;
  fade_page_outline_begin();
  for (std::size_t i = 0; i < kSceneCount; ++i) {
    const auto at = outline->scene_at_cycles[i];
    if (!at) continue;
    const std::string name(kSceneNames[i]);
    fade_page_outline_scene(name.c_str(), MomentSeconds(*at));
  }
  fade_page_outline_end(MomentSeconds(outline->length_cycles));
  return outline;
}

void TellInputs(const RunInputs& inputs) {
  ToldInputs() = inputs;
  const std::string time_of_day = TimeOfDayText(inputs.time_of_day);
  const std::string key_at =
      inputs.key_at_cycles.empty() ? std::string() : MomentText(inputs.key_at_cycles.front());
  fade_page_run_inputs(time_of_day.c_str(), key_at.c_str());
}

}  // namespace fade

extern "C" void fade_tell_transcript() {
  fade::TellTranscript(fade::ToldInputs());
}
