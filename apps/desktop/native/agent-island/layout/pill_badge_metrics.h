#pragma once
// The compact pill's text runs and width. The controller sizes the compact island with the
// width and the pill view draws the runs, so both read them from here and always agree.

#include <string>
#include <vector>

#include "apps/desktop/native/agent-island/records/pill_records.h"
#include "ui/color.h"

namespace notchbar::PillBadge {

struct Run {
  std::string text;
  ui::Color color;

  bool operator==(const Run&) const = default;
};

struct Metrics {
  std::vector<std::string> segments;
  double minWidth = 0;
  double fontSize = 0;

  bool operator==(const Metrics&) const = default;
};

// One run, or three (attention count, separator, running count); never empty.
std::vector<Run> runs(const AgentIslandPillSnapshot& snapshot);
Metrics metrics(const AgentIslandPillSnapshot& snapshot, bool compact);
// 7 points per user-perceived character and 1 per segment, 1 between segments and 4 of
// margin, never below the minimum width.
double intrinsicWidth(const AgentIslandPillSnapshot& snapshot, bool compact);

}  // namespace notchbar::PillBadge
