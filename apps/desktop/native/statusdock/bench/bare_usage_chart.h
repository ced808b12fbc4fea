#pragma once
// The usage chart drawn as a program without the view kit would draw it: the amounts read from
// the records into points, the three stacked bands and the total line as monotone cubics, the
// selected day's rule and dot, straight onto Cairo.

#include <cairo.h>

#include <optional>
#include <string>
#include <vector>

#include "apps/desktop/native/statusdock/records.h"
#include "ui/geometry.h"

namespace statusdock::bench {

class BareUsageChart {
 public:
  // Days are read into times once, as such a program would when the data arrives.
  BareUsageChart(const std::vector<std::string>& days, std::vector<MBDaily> daily);

  // The day nearest `x` points from the chart's left edge in a chart `width` wide.
  int dayAt(double x, double width) const;
  void draw(cairo_t* cr, double scale, ui::Size size, std::optional<int> selected) const;

 private:
  std::vector<double> times_;
  std::vector<MBDaily> daily_;
};

}  // namespace statusdock::bench
