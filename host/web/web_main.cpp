#include <memory>
#include <string>
#include <vector>

#include "demo/driver.h"
#include "demo/shown_texts.h"
#include "host/pacing/pacer.h"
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
#include "sound/speaker_output.h"

namespace fade {
namespace {

constexpr std::uint16_t kSpaceBarSet1 = 0x39;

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
  PageHostServices host(link.time_of_day);
  Machine machine(MachineConfig{}, host);

  BrowserTime time;
  FrontEndRequest request;
  request.real_time = &time;
  request.open_sound_device = [&time] { return std::make_unique<WebAudioOutput>(time); };
  std::string error;
  const std::unique_ptr<FrontEnd> front_end = OpenWebFrontEnd(request, error);

  // The link may fix the moment a key arrives, so that a run can be repeated exactly.
  if (link.key_at_cycles) {
    machine.clock.Schedule(*link.key_at_cycles, EventPriority::kKeyArrival,
                           [&machine] { machine.keyboard.Press(PhysicalKey{kSpaceBarSet1}); });
  }

  // As in a live run: the sound first, then the captions where a recording would be, then the
  // pacer.
  Pacer pacer(*front_end, machine);
  const std::vector<std::string> texts = ShownTexts();
  PageCaptions captions(texts, pacer);
  std::unique_ptr<SpeakerOutput> speaker;
  std::unique_ptr<SoundBeforePicture> sound_first;
  FrameSink* pacing = &captions;
  if (SoundSink* sink = front_end->speaker()) {
    speaker = std::make_unique<SpeakerOutput>(machine.timer, *sink);
    sound_first = std::make_unique<SoundBeforePicture>(*speaker, captions);
    pacing = sound_first.get();
  }
  RefreshReport report(*pacing);
  machine.SetFrameSink(&report);

  const ExitStatus status = RunIntro(machine);

  if (speaker) speaker->Finish(machine.clock.now_cycles());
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
