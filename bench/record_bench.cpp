// Recording the whole intro unpaced, with the key at 5 s, at the default size: how long it takes
// on this computer, and the process's peak memory.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "demo/driver.h"
#include "demo/shown_texts.h"
#include "host/record/recorder.h"
#include "sound/speaker_output.h"
#include "testing/simulated_host.h"

namespace fade {
namespace {

constexpr std::uint64_t kKeyAtCycles = 5 * kTimerClockHz;

double PeakMemoryMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

void RecordWholeIntro(benchmark::State& state, const char* extension) {
  SetUpMediaLibraries();
  const std::string path = (std::filesystem::temp_directory_path() /
                            ("fade-bench-" + std::to_string(::getpid()) + extension))
                               .string();
  for (auto _ : state) {
    SimulatedPc pc;
    pc.QueueKeyAt(kKeyAtCycles, KeyWord{' ', 0x39});
    NullFrameSink host;
    RecordRequest request;
    request.video_path = path;
    request.make_video_file = MakeVideoFile;
    request.caption_texts = ShownTexts();
    std::string error;
    auto recorder = Recorder::Create(
        request, pc.machine.keyboard, host, [](const std::string&) {}, error);
    if (!recorder) {
      state.SkipWithError(error.c_str());
      break;
    }
    SpeakerOutput speaker(pc.machine.timer, *recorder);
    SoundBeforePicture sound_first(speaker, *recorder);
    pc.machine.SetFrameSink(&sound_first);
    RunIntro(pc.machine);
    speaker.Finish(pc.machine.clock.now_cycles());
    if (!recorder->Finish(pc.machine.clock.now_cycles())) state.SkipWithError("not written");
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
  }
  std::filesystem::remove(path);
  state.counters["peak_MB"] = PeakMemoryMegabytes();
}

void RecordMasterMkv(benchmark::State& state) {
  RecordWholeIntro(state, ".mkv");
}
void RecordSharedMp4(benchmark::State& state) {
  RecordWholeIntro(state, ".mp4");
}
// Targets on a 2-core machine: under 10 s for the .mkv, under 20 s for the .mp4. Run each
// alone (--benchmark_filter) for its own peak memory.
BENCHMARK(RecordMasterMkv)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);
BENCHMARK(RecordSharedMp4)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

}  // namespace
}  // namespace fade

BENCHMARK_MAIN();
