// Runs the benchmarks, then prints how the whole intro compares with the bare loop doing the
// same counting: what the machine, the console and the intro cost on top of the counting.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

class RatioReporter final : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.iterations > 0) {
        seconds_[run.benchmark_name()] =
            run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
  void PrintRatio() const {
    const auto intro = seconds_.find("WholeIntroUnpacedHeadless");
    const auto bare = seconds_.find("BareCountingLoop");
    if (intro == seconds_.end() || bare == seconds_.end() || bare->second <= 0) return;
    std::printf("\nWhole intro / bare loop: %.2f ms / %.2f ms = %.2fx (target: at most 3x)\n",
                intro->second * 1e3, bare->second * 1e3, intro->second / bare->second);
  }

 private:
  std::map<std::string, double> seconds_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatio();
  benchmark::Shutdown();
  return 0;
}
