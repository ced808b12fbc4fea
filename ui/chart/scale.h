#pragma once
// Scales from data values to points along one axis.

#include <span>

namespace ui::chart {

// A linear map from the data interval [domainLow, domainHigh] onto the point interval
// [rangeLow, rangeHigh]; the range may run backwards (a y axis grows upwards on a screen whose
// y grows down). Values outside the domain map outside the range.
struct LinearScale {
  double domainLow = 0;
  double domainHigh = 1;
  double rangeLow = 0;
  double rangeHigh = 1;

  // A domain of no width puts every value in the middle of the range.
  double operator()(double value) const;
  // The data value at a position; a domain of no width gives its one value, a range of no
  // width the domain's low end.
  double invert(double position) const;

  friend bool operator==(const LinearScale&, const LinearScale&) = default;
};

// The domain from the smallest value to the largest; [0, 0] for none.
LinearScale spanning(std::span<const double> values, double rangeLow, double rangeHigh);

}  // namespace ui::chart
