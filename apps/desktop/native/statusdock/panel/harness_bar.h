#pragma once
// Two small views of the usage page. The harness bar shows how an amount splits between the
// agent harnesses as a row of coloured capsules whose lengths follow the amounts, never shorter
// than 6 points so that a small share stays visible. The usage task row is one task of the
// usage page's list: a harness-coloured dot (breathing while the task runs), the title and the
// money, highlighted under the pointer; a tap runs its action.

#include <functional>
#include <string>
#include <vector>

#include "apps/desktop/native/statusdock/records.h"
#include "ui/view.h"

namespace statusdock::panel {

struct HarnessAmount {
  std::string key;  // "codex", "claude-code", "pi"
  double amount = 0;
  friend bool operator==(const HarnessAmount&, const HarnessAmount&) = default;
};

// One capsule of the bar.
struct HarnessSegment {
  std::string key;
  double length = 0;
  friend bool operator==(const HarnessSegment&, const HarnessSegment&) = default;
};

struct HarnessBarGeometry {
  static constexpr double kGap = 2;
  static constexpr double kLeast = 6;
};

// The capsules of the positive amounts, in order, for a bar `width` wide: each its share of the
// width left between the gaps, the short ones raised to the least length at the cost of the long
// ones in proportion to their lengths.
std::vector<HarnessSegment> harnessSegments(const std::vector<HarnessAmount>& values, double width);

// The capsules across the width offered, as high as the bar is framed.
ui::View harnessBar(std::vector<HarnessAmount> values);

// What the row says to assistive technology: the title, the running label while the task runs,
// and the money, joined by a comma and a space.
std::string usageTaskLabel(const MBTask& task, const std::string& runningLabel, const std::string& money);

ui::View usageTaskRow(const MBTask& task, std::string runningLabel, std::string money, std::function<void()> action);

}  // namespace statusdock::panel
