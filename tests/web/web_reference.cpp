// What the web page must match, made natively on the simulated PC: the picture the rasteriser
// draws at a machine time, and the sound of a whole run as a WAV file, both for a fixed time of
// day and a key pressed at a fixed machine time.
//   web_reference picture HH:MM:SS.hh AT_CYCLES OUT [KEY_AT_SECONDS]
//                                                     writes RGBA bytes, prints "WIDTH HEIGHT"
//   web_reference sound HH:MM:SS.hh KEY_AT_SECONDS OUT.wav
//   web_reference timer-clock-hz                      prints the machine clock's rate
// Times of day and moments are read as the page's link parameters are.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "demo/driver.h"
#include "host/run_options/run_options.h"
#include "machine/blink.h"
#include "machine/rasteriser.h"
#include "sound/speaker_output.h"
#include "sound/wav_format.h"
#include "testing/simulated_host.h"

namespace fade {
namespace {

int Fail(const std::string& why) {
  std::fprintf(stderr, "web_reference: %s\n", why.c_str());
  return 2;
}

// Draws the picture at the first refresh at or after a machine time, then ends the program.
class PictureAt final : public FrameSink {
 public:
  explicit PictureAt(std::uint64_t at_cycles) : at_cycles_(at_cycles) {}
  HostAnswer OnRefresh(const DisplayAdapter& display, std::uint64_t now_cycles) override {
    if (now_cycles < at_cycles_) return HostAnswer::kGoOn;
    Rasterise(display, BlinkVisible(display, now_cycles), picture);
    taken = true;
    return HostAnswer::kEndProgram;
  }
  Picture picture;
  bool taken = false;

 private:
  std::uint64_t at_cycles_;
};

class SampleCollector final : public SoundSink {
 public:
  void OnSamples(std::span<const std::int16_t> samples) override {
    all.insert(all.end(), samples.begin(), samples.end());
  }
  std::vector<std::int16_t> all;
};

int WritePicture(const TimeOfDay& time, std::uint64_t at_cycles, const std::string& out_path,
                 std::optional<std::uint64_t> key_at_cycles) {
  SimulatedPc pc;
  pc.host.time_of_day = time;
  if (key_at_cycles) pc.QueueKeyAt(*key_at_cycles, KeyWord{0x20, 0x39});
  PictureAt sink(at_cycles);
  pc.machine.SetFrameSink(&sink);
  RunIntro(pc.machine);
  if (!sink.taken) return Fail("the run ended before that machine time");
  std::ofstream out(out_path, std::ios::binary);
  for (const std::uint32_t pixel : sink.picture.pixels) {
    const char rgba[4] = {static_cast<char>(pixel >> 16), static_cast<char>(pixel >> 8),
                          static_cast<char>(pixel), static_cast<char>(pixel >> 24)};
    out.write(rgba, 4);
  }
  if (!out.flush()) return Fail("cannot write " + out_path);
  std::printf("%d %d\n", sink.picture.width, sink.picture.height);
  return 0;
}

// The page presses the key of its link's ?key-at as this does: the space bar, at exactly that
// machine time.
int WriteSound(const TimeOfDay& time, std::uint64_t key_at_cycles, const std::string& out_path) {
  SimulatedPc pc;
  pc.host.time_of_day = time;
  pc.QueueKeyAt(key_at_cycles, KeyWord{0x20, 0x39});
  SampleCollector samples;
  SpeakerOutput speaker(pc.machine.timer, samples);
  NullFrameSink nothing;
  SoundBeforePicture sound_first(speaker, nothing);
  pc.machine.SetFrameSink(&sound_first);
  RunIntro(pc.machine);
  speaker.Finish(pc.machine.clock.now_cycles());
  std::ofstream out(out_path, std::ios::binary);
  const auto header = WavHeader(samples.all.size());
  out.write(reinterpret_cast<const char*>(header.data()), header.size());
  for (const std::int16_t sample : samples.all) {
    const auto bits = static_cast<std::uint16_t>(sample);
    const char bytes[2] = {static_cast<char>(bits & 0xFF), static_cast<char>(bits >> 8)};
    out.write(bytes, 2);
  }
  if (!out.flush()) return Fail("cannot write " + out_path);
  return 0;
}

}  // namespace
}  // namespace fade

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 1 && args[0] == "timer-clock-hz") {
    std::printf("%llu\n", static_cast<unsigned long long>(fade::kTimerClockHz));
    return 0;
  }
  if (args.size() != 4 && !(args.size() == 5 && args[0] == "picture")) {
    return fade::Fail("usage: web_reference picture|sound TIME ARG OUT [KEY_AT]");
  }
  const auto time = fade::ParseTimeOfDay(args[1]);
  if (!time) return fade::Fail("not a time of day: " + args[1]);
  if (args[0] == "picture") {
    std::optional<std::uint64_t> key_at;
    if (args.size() == 5) {
      key_at = fade::ParseMoment(args[4]);
      if (!key_at) return fade::Fail("not a moment: " + args[4]);
    }
    return fade::WritePicture(*time, std::stoull(args[2]), args[3], key_at);
  }
  if (args[0] == "sound") {
    const auto key_at = fade::ParseMoment(args[2]);
    if (!key_at) return fade::Fail("not a moment: " + args[2]);
    return fade::WriteSound(*time, *key_at, args[3]);
  }
  return fade::Fail("unknown mode: " + args[0]);
}
