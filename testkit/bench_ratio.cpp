#include "testkit/bench_ratio.h"

#include <algorithm>
#include <cstdio>

namespace testkit {

void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
  ConsoleReporter::ReportRuns(runs);
  for (const auto& run : runs) {
    if (run.run_type != Run::RT_Iteration) continue;
    const std::string name = run.benchmark_name();
    const auto slash = name.find('/');
    const std::string family = name.substr(0, slash);
    const std::string arg = slash == std::string::npos ? "" : name.substr(slash + 1, name.find('/', slash + 1) - slash - 1);
    times_[arg][family].push_back(run.GetAdjustedCPUTime());
  }
}

void RatioReporter::Finalize() {
  ConsoleReporter::Finalize();
  for (const BenchPair& pair : pairs_) {
    for (const auto& [arg, families] : times_) {
      const auto top = families.find(pair.numerator);
      const auto bottom = families.find(pair.denominator);
      if (top == families.end() || bottom == families.end()) continue;
      const std::size_t n = std::min(top->second.size(), bottom->second.size());
      if (n == 0) continue;
      std::vector<double> ratios;
      for (std::size_t i = 0; i < n; ++i) ratios.push_back(top->second[i] / bottom->second[i]);
      std::sort(ratios.begin(), ratios.end());
      std::printf("ratio %s (CPU time)%s%s: min %.3f median %.3f over %zu runs\n", pair.label.c_str(),
                  arg.empty() ? "" : ", ", arg.c_str(), ratios.front(), ratios[ratios.size() / 2], n);
    }
  }
}

}  // namespace testkit
