#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "demo/shown_texts.h"
#include "host/pacing/pacer.h"
#include "host/run/assembled_run.h"
#include "host/run/run_outline.h"
#include "host/run_options/run_options.h"
#include "host/web/browser_time.h"
#include "host/web/dom_keys.h"
#include "host/web/link_parameters.h"
#include "host/web/page_captions.h"
#include "host/web/page_host_services.h"
#include "host/web/page_imports.h"
#include "host/web/page_outline.h"
#include "host/web/page_requests.h"
#include "host/web/web_audio_output.h"
#include "host/web/web_front_end.h"
#include "machine/blink.h"
#include "machine/machine.h"
#include "machine/pc_keyboard.h"

namespace fade {
namespace {

// Leaves the run at once when the page asks for another moment or run; shows the first
// picture at once, for a seek's picture cannot wait for its sound; tells the page the machine
// time at every refresh and whether the picture changed; then passes the refresh on.
class RefreshReport final : public FrameSink {
 public:
  RefreshReport(FrontEnd& front_end, FrameSink& next) : front_end_(front_end), next_(next) {}
  HostAnswer OnRefresh(const DisplayAdapter& display, std::uint64_t now_cycles) override {
    if (LeaveAsked()) return HostAnswer::kEndProgram;
    if (!shown_) front_end_.Show(display, BlinkVisible(display, now_cycles));
    shown_ = true;
    const bool changed = display.generation() != generation_;
    generation_ = display.generation();
    fade_page_refresh(static_cast<double>(now_cycles), MomentSeconds(now_cycles), changed ? 1 : 0);
    return next_.OnRefresh(display, now_cycles);
  }

 private:
  FrontEnd& front_end_;
  FrameSink& next_;
  bool shown_ = false;
  std::uint64_t generation_ = 0;
};

// The run's sound to the page's device, until the page asks to leave the run: what its
// termination sounds is not heard.
class SoundUntilLeft final : public SoundSink {
 public:
  explicit SoundUntilLeft(SoundSink* device) : device_(device) {}
  void OnSamples(std::span<const std::int16_t> samples) override {
    if (device_ && !LeaveAsked()) device_->OnSamples(samples);
  }

 private:
  SoundSink* device_;
};

// The run the page shows: its inputs and its timeline, which the page knows too.
struct PageRun {
  RunInputs inputs;
  std::optional<RunOutline> outline;
  std::vector<std::string> texts = ShownTexts();
  std::vector<std::string> title = TitleTexts();

  void Tell() {
    TellInputs(inputs);
    outline = TellOutline(inputs);
  }
  // The run's keys changed (the viewer's, or the one pressed at the prompt for a run started
  // past it): the page's link and timeline follow.
  void KeysAre(const std::vector<std::uint64_t>& keys) {
    if (keys == inputs.key_at_cycles) return;
    inputs.key_at_cycles = keys;
    TellInputs(inputs);
    if (!outline || outline->key_at_cycles != std::optional(keys.front())) {
      outline = TellOutline(inputs);
    }
  }
  std::uint64_t Clamp(std::uint64_t cycles) const {
    return outline ? std::min(cycles, outline->length_cycles) : cycles;
  }
};

// The run's inputs from the link, else the browser's time of day and no key yet.
RunInputs FreshInputs(const LinkParameters& link, PageHostServices& host) {
  RunInputs inputs;
  inputs.time_of_day = link.time_of_day.value_or(host.LocalTime());
  if (link.key_at_cycles) inputs.key_at_cycles.push_back(*link.key_at_cycles);
  return inputs;
}

// Shows the run from `start_cycles`, paced like a live run on the desktop: the page's sound
// device is the clock (its stand-in follows the page's time where Web Audio does not play).
// Returns whether it ran to its end; else the page asked for another moment or run.
bool ShowRun(PageRun& shown, std::uint64_t start_cycles, PageHostServices& host,
             BrowserTime& time) {
  RunValue value;
  value.inputs = shown.inputs;
  value.start_at_cycles = start_cycles;
  AssembledRun run(value, host, MachineConfig{});
  Machine& machine = run.machine();
  fade_page_run_starts(MomentSeconds(start_cycles));

  FrontEndRequest request;
  request.real_time = &time;
  request.open_sound_device = [&time] { return std::make_unique<WebAudioOutput>(time); };
  // A key the program can read becomes the run's key, pressed at the next cycle as a run with
  // it among its inputs presses it; the intro reads one key only.
  const auto on_key = [&run, &machine](PhysicalKey key) {
    if (!run.pressed_at_cycles().empty() || !StoredWord(key)) return;
    run.PressKeyAt(machine.clock.now_cycles() + 1);
  };
  WebFrontEnd front_end(request, on_key);

  // As in a live run: the sound first, then the captions where a recording would be, then the
  // pacer.
  Pacer pacer(front_end, machine, LeaveAsked, run.first_sample());
  PageCaptions captions(
      shown.texts, shown.title, pacer,
      [](const std::string& text, std::uint64_t) { fade_page_caption(text.c_str()); });
  RefreshReport report(front_end, captions);
  SoundUntilLeft sound(front_end.speaker());
  run.Hear({&sound});
  run.EndWhen(LeaveAsked);

  // The keys are looked at once the run is under way: the one pressed at the prompt for a run
  // started past it is there by the first refresh shown.
  struct KeyWatch final : FrameSink {
    KeyWatch(AssembledRun& run, PageRun& shown, FrameSink& next)
        : run(run), shown(shown), next(next) {}
    HostAnswer OnRefresh(const DisplayAdapter& display, std::uint64_t now_cycles) override {
      if (!run.pressed_at_cycles().empty()) shown.KeysAre(run.pressed_at_cycles());
      return next.OnRefresh(display, now_cycles);
    }
    AssembledRun& run;
    PageRun& shown;
    FrameSink& next;
  } keys(run, shown, report);

  const ExitStatus status = run.Play(keys);
  if (LeaveAsked()) return false;
  run.FinishSound();
  pacer.Finish();
  const DisplayAdapter& screen = machine.display;
  front_end.Finish(screen, BlinkVisible(screen, machine.clock.now_cycles()), RunEnd::kByItself);
  fade_page_finished(status.code);
  return true;
}

// The intro on the page, from the start gesture on: a run from the link's moment (else its
// start), then whatever moment or new run the page asks for.
void PlayInPage(const LinkParameters& link) {
  PageHostServices host;
  BrowserTime time;
  PageRun shown;
  // The run is known from the page's opening on, so that the card tells its length: its time of
  // day is the link's or the browser's then.
  shown.inputs = FreshInputs(link, host);
  shown.Tell();
  fade_page_wait_for_start();
  // A control used on the card asks for its moment or a new run.
  std::uint64_t asked_cycles = 0;
  const PageRequest asked = TakeRequest(asked_cycles);
  if (asked == PageRequest::kRestart) {
    shown.inputs = FreshInputs(link, host);
    shown.Tell();
  }
  std::uint64_t start_cycles =
      shown.Clamp(asked == PageRequest::kNone ? link.start_at_cycles.value_or(0) : asked_cycles);
  for (;;) {
    if (ShowRun(shown, start_cycles, host, time)) fade_page_wait_for_request();
    std::uint64_t seek_cycles = 0;
    const PageRequest request = TakeRequest(seek_cycles);
    if (request == PageRequest::kRestart) {
      shown.inputs = FreshInputs(link, host);
      shown.Tell();
    }
    start_cycles = shown.Clamp(seek_cycles);
  }
}

}  // namespace
}  // namespace fade

int main() {
  fade_page_key_table(fade::DomKeyTable().c_str());
  // Read before the start, so that a note on the link shows on the title card.
  const fade::LinkParameters link = fade::ReadLinkParameters();
  fade::PlayInPage(link);
  return 0;
}
