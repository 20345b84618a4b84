#pragma once
// A benchmark main that, after the runs, prints each measured benchmark's time over the time of
// its reference from the same run (and, when given, whether it stays under its goal, and whether
// one of its counters, in milliseconds, stays under that counter's goal).
//
//   BENCH_RATIO_MAIN({{"BM_Moved/800", "BM_Still/800"}})
//   BENCH_RATIO_MAIN({{"BM_Frame", "BM_Blit", 4, "process_ms", 6}})
//   BENCH_RATIO_MAIN({{"BM_Ours", "BM_Theirs", 0, "cpu_ms", 0, 1.05, 1.5}})  // goals on the ratios
//
// With goals on the ratios, the counter is also set against the reference's same counter.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace BenchSupport {

struct Ratio {
  std::string measured;
  std::string reference;
  double goalMs = 0;    // 0: none
  std::string counter;  // empty: none
  double counterGoalMs = 0;
  double ratioGoal = 0;         // 0: none; the time over the reference's
  double counterRatioGoal = 0;  // 0: none; the counter over the reference's same counter
};

class CollectingReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    // With --benchmark_repetitions the median stands for the benchmark.
    for (const auto& run : runs) {
      if (run.error_occurred) continue;
      const double ms = run.GetAdjustedRealTime() * Scale(run.time_unit);
      std::string name;
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
        name = run.run_name.str(), _median.insert(name);
      else if (run.run_type == Run::RT_Iteration && !_median.count(run.benchmark_name()))
        name = run.benchmark_name();
      if (name.empty()) continue;
      _ms[name] = ms;
      for (const auto& [counter, value] : run.counters) _counters[name + "|" + counter] = value.value;
    }
    ConsoleReporter::ReportRuns(runs);
  }
  const std::map<std::string, double>& Milliseconds() const { return _ms; }
  const std::map<std::string, double>& Counters() const { return _counters; }

 private:
  static double Scale(benchmark::TimeUnit unit) {
    switch (unit) {
      case benchmark::kNanosecond: return 1e-6;
      case benchmark::kMicrosecond: return 1e-3;
      case benchmark::kMillisecond: return 1;
      case benchmark::kSecond: return 1e3;
    }
    return 1;
  }
  std::map<std::string, double> _ms, _counters;
  std::set<std::string> _median;
};

inline int RunWithRatios(int argc, char** argv, const std::vector<Ratio>& ratios) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  CollectingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  const auto& ms = reporter.Milliseconds();
  std::printf("\n%-44s %-44s %10s %10s %7s\n", "measured", "reference", "ms", "ref ms", "ratio");
  for (const auto& r : ratios) {
    auto m = ms.find(r.measured), ref = ms.find(r.reference);
    if (m == ms.end() || ref == ms.end()) continue;  // filtered out
    std::printf("%-44s %-44s %10.4g %10.4g %7.3f", r.measured.c_str(), r.reference.c_str(), m->second, ref->second,
                ref->second > 0 ? m->second / ref->second : 0.0);
    if (r.goalMs > 0) std::printf("  goal < %.0f ms: %s", r.goalMs, m->second < r.goalMs ? "met" : "MISSED");
    if (r.ratioGoal > 0 && ref->second > 0)
      std::printf("  goal <= %.2fx: %s", r.ratioGoal, m->second / ref->second <= r.ratioGoal ? "met" : "MISSED");
    const auto& counters = reporter.Counters();
    auto c = counters.find(r.measured + "|" + r.counter);
    if (!r.counter.empty() && c != counters.end() && r.counterGoalMs > 0)
      std::printf("  %s %.3g, goal < %.0f ms: %s", r.counter.c_str(), c->second, r.counterGoalMs,
                  c->second < r.counterGoalMs ? "met" : "MISSED");
    if (auto cref = counters.find(r.reference + "|" + r.counter);
        r.counterRatioGoal > 0 && c != counters.end() && cref != counters.end() && cref->second > 0)
      std::printf("  %s %.4g / %.4g = %.3f, goal <= %.2fx: %s", r.counter.c_str(), c->second, cref->second,
                  c->second / cref->second, r.counterRatioGoal,
                  c->second / cref->second <= r.counterRatioGoal ? "met" : "MISSED");
    std::printf("\n");
  }
  return 0;
}

}  // namespace BenchSupport

#define BENCH_RATIO_MAIN(...) \
  int main(int argc, char** argv) { return BenchSupport::RunWithRatios(argc, argv, __VA_ARGS__); }
