#pragma once
// Ninety days of usage by three harnesses, the same for the chart in the kit and in the bare
// program that judges it.

#include <string>
#include <vector>

#include "apps/desktop/native/statusdock/records.h"
#include "ui/geometry.h"

namespace statusdock::bench {

inline constexpr int kChartDays = 90;
// The usage page's chart: the panel's widest column less its insets, 100 points high.
inline constexpr ui::Size kChartSize{332, 100};

std::vector<std::string> chartDays();
std::vector<MBDaily> chartDaily();

}  // namespace statusdock::bench
