#pragma once
// A console reporter for benchmarks that judge a path against its own baseline in one run.
// Each named ratio pairs the runs of two benchmark families with the same arguments,
// repetition by repetition (run them with --benchmark_repetitions and random interleaving, so
// that both sides of a pair meet the same load), and its closing line gives the minimum and
// the median of those ratios. A counter can be summed up the same way.

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace testkit::bench {

struct Ratio {
  std::string label;
  std::string family;    // the path measured
  std::string baseline;  // what it is measured against
};

// A user counter of one family whose minimum and median the closing lines give too.
struct Summary {
  std::string label;
  std::string family;
  std::string counter;
};

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  RatioReporter(std::vector<Ratio> ratios, std::vector<Summary> summaries = {})
      : ratios_(std::move(ratios)), summaries_(std::move(summaries)) {}

  void ReportRuns(const std::vector<Run>& runs) override;
  void Finalize() override;

 private:
  struct Sample {
    double time = 0;  // per iteration, real or CPU time as the benchmark asked
    std::map<std::string, double> counters;
  };
  std::vector<Ratio> ratios_;
  std::vector<Summary> summaries_;
  // Samples by family, then by arguments, in the order the repetitions ran.
  std::map<std::string, std::map<std::string, std::vector<Sample>>> samples_;
};

// Runs the benchmarks the command line selects with this reporter; returns main's status.
int runWithRatios(int argc, char** argv, std::vector<Ratio> ratios, std::vector<Summary> summaries = {});

}  // namespace testkit::bench
