#include "apps/desktop/native/statusdock/bench/usage_chart_data.h"

#include <chrono>
#include <cmath>

namespace statusdock::bench {

std::vector<std::string> chartDays() {
  using namespace std::chrono;
  std::vector<std::string> out;
  const sys_days first = year{2026} / September / 1;
  for (int i = 0; i < kChartDays; ++i) {
    const year_month_day d{first + days{i}};
    out.push_back(std::to_string(static_cast<int>(d.year())) + "-" + std::to_string(static_cast<unsigned>(d.month())) +
                   "-" + std::to_string(static_cast<unsigned>(d.day())));
  }
  return out;
}

std::vector<MBDaily> chartDaily() {
  std::vector<MBDaily> daily;
  for (int i = 0; i < kChartDays; ++i) {
    const double claude = 6 + 4 * std::sin(i / 4.0), codex = 3 + 2.5 * std::cos(i / 3.0),
                 pi = i % 7 == 0 ? 0 : 1.2 + std::sin(i / 2.0);
    daily.push_back({{claude, codex, pi}, 0, {claude * 9e4, codex * 1.2e5, pi * 5e4}});
  }
  return daily;
}

}  // namespace statusdock::bench
