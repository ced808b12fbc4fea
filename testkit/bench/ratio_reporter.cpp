#include "testkit/bench/ratio_reporter.h"

#include <algorithm>
#include <cstdio>

namespace testkit::bench {
namespace {

struct MinMedian {
  double min = 0;
  double median = 0;
  std::size_t count = 0;
};

MinMedian minMedian(std::vector<double> values) {
  if (values.empty()) return {};
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  const double median = n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
  return {values.front(), median, n};
}

}  // namespace

void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
  ConsoleReporter::ReportRuns(runs);
  for (const auto& run : runs) {
    if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
    Sample sample;
    // A benchmark that times itself reports its own measure as real time.
    const bool ownTime = run.run_name.time_type == "real_time" || run.run_name.time_type == "manual_time";
    sample.time = ownTime ? run.GetAdjustedRealTime() : run.GetAdjustedCPUTime();
    for (const auto& [key, counter] : run.counters) sample.counters[key] = counter.value;
    samples_[run.run_name.function_name][run.run_name.args].push_back(std::move(sample));
  }
}

void RatioReporter::Finalize() {
  ConsoleReporter::Finalize();
  for (const auto& ratio : ratios_) {
    const auto measured = samples_.find(ratio.family);
    const auto baseline = samples_.find(ratio.baseline);
    if (measured == samples_.end() || baseline == samples_.end()) continue;
    for (const auto& [args, runs] : measured->second) {
      const auto base = baseline->second.find(args);
      if (base == baseline->second.end()) continue;
      std::vector<double> ratios;
      for (std::size_t i = 0; i < std::min(runs.size(), base->second.size()); ++i) {
        if (base->second[i].time > 0) ratios.push_back(runs[i].time / base->second[i].time);
      }
      const auto r = minMedian(std::move(ratios));
      std::printf("ratio %s%s%s: min %.3f median %.3f over %zu runs\n", ratio.label.c_str(), args.empty() ? "" : " ",
                  args.c_str(), r.min, r.median, r.count);
    }
  }
  for (const auto& summary : summaries_) {
    const auto family = samples_.find(summary.family);
    if (family == samples_.end()) continue;
    for (const auto& [args, runs] : family->second) {
      std::vector<double> values;
      for (const auto& run : runs) {
        if (auto it = run.counters.find(summary.counter); it != run.counters.end()) values.push_back(it->second);
      }
      const auto s = minMedian(std::move(values));
      std::printf("%s%s%s: min %.4g median %.4g over %zu runs\n", summary.label.c_str(), args.empty() ? "" : " ",
                  args.c_str(), s.min, s.median, s.count);
    }
  }
  std::fflush(stdout);
}

int runWithRatios(int argc, char** argv, std::vector<Ratio> ratios, std::vector<Summary> summaries) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter(std::move(ratios), std::move(summaries));
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}

}  // namespace testkit::bench
