#include "ui/chart/scale.h"

#include <algorithm>

namespace ui::chart {

double LinearScale::operator()(double value) const {
  const double width = domainHigh - domainLow;
  if (width == 0) return (rangeLow + rangeHigh) / 2;
  return rangeLow + (value - domainLow) / width * (rangeHigh - rangeLow);
}

double LinearScale::invert(double position) const {
  const double extent = rangeHigh - rangeLow;
  if (extent == 0) return domainLow;
  return domainLow + (position - rangeLow) / extent * (domainHigh - domainLow);
}

LinearScale spanning(std::span<const double> values, double rangeLow, double rangeHigh) {
  if (values.empty()) return {0, 0, rangeLow, rangeHigh};
  const auto [low, high] = std::minmax_element(values.begin(), values.end());
  return {*low, *high, rangeLow, rangeHigh};
}

}  // namespace ui::chart
