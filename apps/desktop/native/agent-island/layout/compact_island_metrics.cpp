#include "apps/desktop/native/agent-island/layout/compact_island_metrics.h"

#include <algorithm>
#include <cmath>

#include "apps/desktop/native/agent-island/scene/constants.h"
#include "base/text.h"

namespace notchbar {

namespace {

constexpr double kStatusGap = 7;
constexpr double kPlainPaddingWidthLimit = 96;
constexpr double kNarrowPadding = 7;
constexpr double kWidePadding = 11;
constexpr double kNotchOuterWidth = 40;
constexpr double kNotchBadgeWidth = 22;

bool isCjk(char16_t unit) {
  return (unit >= 0x3040 && unit <= 0x30FF) || (unit >= 0x3400 && unit <= 0x9FFF) ||
         (unit >= 0xF900 && unit <= 0xFAFF) || (unit >= 0xAC00 && unit <= 0xD7AF);
}

// Centres a mark `markWidth` wide in the side's outer part, never closer than 7 to the edge.
double sideInset(double outer, double markWidth) {
  const double centred = (outer - markWidth) / 2;
  return centred >= kHardwareNotchMinimumSideInset ? centred : kHardwareNotchMinimumSideInset;
}

}  // namespace

std::string compactTitle(const AgentIslandSession& session, const AgentIslandPillSnapshot& pill) {
  if (!pill.priorityCompactTitle.empty()) return pill.priorityCompactTitle;
  if (!session.title.empty()) return session.title;
  if (session.projectName) return *session.projectName;
  return session.title;
}

bool containsCjk(std::string_view text) {
  // Every range lies in the Basic Multilingual Plane, so no surrogate can match.
  const auto units = base::utf8ToUtf16(text);
  return units && std::any_of(units->begin(), units->end(), isCjk);
}

double compactTitleMinimumWidth(std::string_view title) {
  return containsCjk(title) ? kCompactIslandCjkTitleMinimumWidth : kCompactIslandLatinTitleMinimumWidth;
}

bool compactHiddenBehindNotch(const AgentIslandLayout& layout) {
  return layout.hasHardwareNotch && layout.width <= layout.notchWidth + 1;
}

CompactLine compactLine(double islandWidth, std::string_view detail) {
  CompactLine line;
  line.horizontalPadding = islandWidth <= kPlainPaddingWidthLimit ? kNarrowPadding : kWidePadding;
  line.showsBadge = islandWidth >= kCompactIslandBadgeCollapseContentThreshold;
  line.showsDetail = islandWidth >= kCompactIslandDetailCollapseContentThreshold && !detail.empty();
  return line;
}

NotchSide notchSide(const AgentIslandLayout& layout, double minimumSide) {
  NotchSide side;
  side.sideWidth = std::max((layout.width - layout.notchWidth) / 2, minimumSide);
  side.reveal = std::clamp((side.sideWidth - kHardwareNotchTextRevealStartSideWidth) / kHardwareNotchTextRevealDistance,
                           0.0, 1.0);
  const double outer = std::min(side.sideWidth, kNotchOuterWidth);
  side.leadingInset = sideInset(outer, kCompactIslandStatusIconWidth);
  side.trailingInset = sideInset(outer, kNotchBadgeWidth);
  return side;
}

SubtitleAllocation subtitleAllocation(double lineWidth, double titleMinimum) {
  SubtitleAllocation a;
  a.available = std::max(lineWidth - kCompactIslandStatusIconWidth - 2 * kStatusGap, 0.0);
  a.titleMinimum = std::min(a.available, titleMinimum);
  a.detailReserve = std::min(a.available - a.titleMinimum, kCompactIslandDetailMinimumWidth);
  a.titleCap = std::min(std::max(a.titleMinimum, a.available - a.detailReserve),
                        std::max(a.titleMinimum, kCompactIslandTitleMaxWidthFraction * a.available));
  return a;
}

double SubtitleAllocation::titleWidth(double measured) const {
  return std::min(std::max(std::ceil(measured + 1), 1.0), titleCap);
}

}  // namespace notchbar
