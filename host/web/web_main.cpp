#include <memory>
#include <string>
#include <vector>

#include "demo/shown_texts.h"
#include "host/pacing/pacer.h"
#include "host/run/assembled_run.h"
#include "host/run_options/run_options.h"
#include "host/web/browser_time.h"
#include "host/web/dom_keys.h"
#include "host/web/link_parameters.h"
#include "host/web/page_captions.h"
#include "host/web/page_host_services.h"
#include "host/web/page_imports.h"
#include "host/web/web_audio_output.h"
#include "host/web/web_front_end.h"
#include "machine/blink.h"
#include "machine/machine.h"

namespace fade {
namespace {

// Tells the page the machine time at every refresh and whether the picture changed, then
// passes the refresh on.
class RefreshReport final : public FrameSink {
 public:
  explicit RefreshReport(FrameSink& next) : next_(next) {}
  HostAnswer OnRefresh(const DisplayAdapter& display, std::uint64_t now_cycles) override {
    const bool changed = display.generation() != generation_;
    generation_ = display.generation();
    fade_page_refresh(static_cast<double>(now_cycles), changed ? 1 : 0);
    return next_.OnRefresh(display, now_cycles);
  }

 private:
  FrameSink& next_;
  std::uint64_t generation_ = 0;
};

// The intro on the page, from the start gesture to its end, paced like a live run on the
// desktop: the page's sound device is the clock (its stand-in follows the page's time where Web
// Audio does not play).
int RunInPage(const LinkParameters& link) {
  PageHostServices host;
  // The run's inputs: the link's, else the browser's time of day and a key from the viewer.
  RunValue value;
  value.inputs.time_of_day = link.time_of_day.value_or(host.LocalTime());
  if (link.key_at_cycles) value.inputs.key_at_cycles.push_back(*link.key_at_cycles);
  AssembledRun run(value, host, MachineConfig{});
  Machine& machine = run.machine();

  BrowserTime time;
  FrontEndRequest request;
  request.real_time = &time;
  request.open_sound_device = [&time] { return std::make_unique<WebAudioOutput>(time); };
  std::string error;
  const std::unique_ptr<FrontEnd> front_end = OpenWebFrontEnd(request, error);

  // As in a live run: the sound first, then the captions where a recording would be, then the
  // pacer.
  Pacer pacer(
      *front_end, machine, [] { return false; }, run.first_sample());
  const std::vector<std::string> texts = ShownTexts();
  const std::vector<std::string> title = TitleTexts();
  PageCaptions captions(texts, title, pacer);
  RefreshReport report(captions);
  run.Hear({front_end->speaker()});

  const ExitStatus status = run.Play(report);

  run.FinishSound();
  pacer.Finish();
  const DisplayAdapter& screen = machine.display;
  front_end->Finish(screen, BlinkVisible(screen, machine.clock.now_cycles()), RunEnd::kByItself);
  fade_page_finished(status.code);
  return status.code;
}

}  // namespace
}  // namespace fade

int main() {
  fade_page_key_table(fade::DomKeyTable().c_str());
  // Read before the start, so that a note on the link shows on the title card.
  const fade::LinkParameters link = fade::ReadLinkParameters();
  fade_page_wait_for_start();
  return fade::RunInPage(link);
}
