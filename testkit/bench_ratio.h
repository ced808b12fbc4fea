#pragma once
// A benchmark reporter that prints the runs as usual and then, for each pair of benchmark
// families it was given, the ratio of their CPU times (CPU time moves less with a shared
// machine's load than wall time does): repetition by repetition for each argument, minimum and
// median. Run with --benchmark_repetitions=N --benchmark_enable_random_interleaving=true so
// that the two sides of a pair take turns.

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace testkit {

struct BenchPair {
  std::string label;        // what the line says the ratio is of
  std::string numerator;    // benchmark family names, without arguments
  std::string denominator;
};

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  explicit RatioReporter(std::vector<BenchPair> pairs) : pairs_(std::move(pairs)) {}
  void ReportRuns(const std::vector<Run>& runs) override;
  void Finalize() override;

 private:
  std::vector<BenchPair> pairs_;
  // CPU seconds per iteration, by argument and family.
  std::map<std::string, std::map<std::string, std::vector<double>>> times_;
};

}  // namespace testkit
