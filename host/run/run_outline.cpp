#include "host/run/run_outline.h"

#include <string>

#include "demo/shown_texts.h"
#include "host/run/assembled_run.h"
#include "host/run/no_computer.h"

namespace fade {
namespace {

// Whether a row of the screen holds `text` in its characters.
bool ShowsText(const DisplayAdapter& display, const std::string& text) {
  std::string row;
  for (std::uint8_t r = 0; r < display.rows(); ++r) {
    row.clear();
    for (std::uint8_t c = 0; c < display.columns(); ++c) {
      row += static_cast<char>(display.At(r, c).character);
    }
    if (row.find(text) != std::string::npos) return true;
  }
  return false;
}

// Notes each scene's first refresh.
class SceneWatch final : public FrameSink {
 public:
  SceneWatch(Machine& machine, RunOutline& outline, FrameSink* also)
      : machine_(machine), outline_(outline), also_(also), prompt_(PromptText()) {}

  HostAnswer OnRefresh(const DisplayAdapter& display, std::uint64_t now_cycles) override {
    const DisplayKind kind = display.mode().kind;
    const auto& timeline = machine_.timer.speaker_timeline();
    if (!Seen(Scene::kTitle) && kind == DisplayKind::kPlanar16) Note(Scene::kTitle, now_cycles);
    if (Seen(Scene::kTitle) && !Seen(Scene::kFanfare)) {
      for (const SpeakerChange& change : timeline) {
        if (!change.sounding) continue;
        Note(Scene::kFanfare, change.at_cycles);
        break;
      }
    }
    // The title is cleared away before the fanfare; the credit is the next letter shown.
    if (Seen(Scene::kFanfare) && !Seen(Scene::kCredit) && !display.blank()) {
      Note(Scene::kCredit, now_cycles);
    }
    if (Seen(Scene::kCredit) && !prompt_shown_at_cycles && ShowsText(display, prompt_)) {
      prompt_shown_at_cycles = now_cycles;
    }
    if (Seen(Scene::kCredit) && !Seen(Scene::kDialogue) && kind == DisplayKind::kLinear256) {
      Note(Scene::kDialogue, now_cycles);
    }
    if (Seen(Scene::kDialogue) && !Seen(Scene::kMotto) && kind == DisplayKind::kText) {
      Note(Scene::kMotto, now_cycles);
    }
    return also_ ? also_->OnRefresh(display, now_cycles) : HostAnswer::kGoOn;
  }

  // The first refresh that shows the prompt's text whole.
  std::optional<std::uint64_t> prompt_shown_at_cycles;

 private:
  bool Seen(Scene scene) const {
    return outline_.scene_at_cycles[static_cast<std::size_t>(scene)].has_value();
  }
  void Note(Scene scene, std::uint64_t at_cycles) {
    outline_.scene_at_cycles[static_cast<std::size_t>(scene)] = at_cycles;
  }

  Machine& machine_;
  RunOutline& outline_;
  FrameSink* also_;
  std::string prompt_;
};

}  // namespace

std::optional<RunOutline> OutlineRun(const RunInputs& inputs, MachineConfig config,
                                     FrameSink* also) {
  NoComputer computer;
  RunValue value;
  value.inputs = inputs;
  value.paced = false;
  config.time_limit_cycles = kLongestComputedRunCycles;
  AssembledRun run(value, computer, config);
  run.PressAtThePrompt();
  RunOutline outline;
  SceneWatch watch(run.machine(), outline, also);
  try {
    run.Play(watch);
  } catch (const MachineTimeLimitExceeded&) {
    return std::nullopt;
  }
  outline.length_cycles = run.machine().clock.now_cycles();
  // The prompt's text is complete at its first poll. A key that came before it is found at
  // once, and the prompt is then on the screen for as long as a refresh shows it, if at all.
  auto& prompt_at = outline.scene_at_cycles[static_cast<std::size_t>(Scene::kKeyPrompt)];
  prompt_at = run.first_wait_at_cycles();
  if (!prompt_at) prompt_at = watch.prompt_shown_at_cycles;
  if (!prompt_at) prompt_at = outline.scene_at_cycles[static_cast<std::size_t>(Scene::kDialogue)];
  if (!run.pressed_at_cycles().empty()) outline.key_at_cycles = run.pressed_at_cycles().front();
  return outline;
}

}  // namespace fade
