#include "apps/desktop/native/agent-island/runtime/width_rules.h"

#include <algorithm>
#include <cmath>

#include "apps/desktop/native/agent-island/layout/island_layout.h"
#include "apps/desktop/native/agent-island/layout/pill_badge_metrics.h"
#include "apps/desktop/native/agent-island/scene/constants.h"

namespace notchbar {

std::string_view dragModeText(PanelDragMode mode) {
  switch (mode) {
    case PanelDragMode::move: return "move";
    case PanelDragMode::resizeLeft: return "resize-left";
    case PanelDragMode::resizeRight: return "resize-right";
  }
  return "move";
}

namespace {

double metricsCenterX(const AgentIslandScreenMetrics& m) { return m.frame.x + m.frame.width * 0.5; }

bool hasSession(const WidthRuleContext& c) { return c.state->totalCount > 0; }

}  // namespace

double maximumContentWidth(const WidthRuleContext& c, std::optional<double> fixedCenterX) {
  if (!c.screen) return kExpandedIslandMaxContentWidth;
  const platform::Rect& s = *c.screen;
  const double bound = std::min(std::max(s.width - kExpandedIslandScreenEdgeGutter, 1.0), kExpandedIslandMaxContentWidth);
  if (!fixedCenterX) return bound;
  const double x = *fixedCenterX;
  const double half = std::max(std::min(x - s.minX(), s.maxX() - x), 0.0);
  return std::min(std::max(2 * half - 2 * kExpandedIslandCarrierExpandedInset, 1.0), bound);
}

double constrainedContentWidth(const WidthRuleContext& c, double width, bool expanded,
                               std::optional<double> fixedCenterX) {
  const double maxW = maximumContentWidth(c, fixedCenterX);
  const AgentIslandScreenMetrics& m = *c.metrics;
  const bool notchCentred =
      fixedCenterX && m.hasNotch && std::abs(*fixedCenterX - metricsCenterX(m)) <= kHardwareNotchCenterTolerance;
  double minW = expanded ? kExpandedIslandMinContentWidth : kCompactIslandMinContentWidth;
  if (notchCentred) minW = AgentIslandLayout::minContentWidth(expanded, m);
  const double clamped = std::min(std::max(width, std::min(maxW, minW)), maxW);
  if (!expanded && notchCentred) {
    return AgentIslandLayout::snappedCompactHardwareWidth(width, clamped, maxW, hasSession(c), m, compactBadgeWidth(c));
  }
  return clamped;
}

double constrainedCenterX(const WidthRuleContext& c, double x, double contentWidth) {
  if (!c.screen) return x;
  const platform::Rect& s = *c.screen;
  const double half = (contentWidth + 2 * kExpandedIslandCarrierExpandedInset) / 2;
  const double lo = s.minX() + half;
  const double hi = s.maxX() - half;
  if (lo > hi) return s.midX();
  return std::min(std::max(x, lo), hi);
}

double snappedConstrainedCenterX(const WidthRuleContext& c, double x, double contentWidth) {
  const double constrained = constrainedCenterX(c, x, contentWidth);
  if (!c.screen || c.screenHasSystemIsland) return constrained;
  if (std::abs(constrained - c.screen->midX()) <= kExpandedIslandCenterSnapDistance) {
    return constrainedCenterX(c, c.screen->midX(), contentWidth);
  }
  return constrained;
}

double compactBadgeWidth(const WidthRuleContext& c) {
  if (!c.hardwareNotchLayoutEnabled || !c.metrics->hasNotch || !hasSession(c)) return 0;
  return PillBadge::intrinsicWidth(c.state->pillSnapshot, true);
}

CompactWidthSnapMode compactWidthSnapMode(const WidthRuleContext& c, double contentWidth,
                                          const PanelDragInteraction& interaction) {
  if (interaction.mode == PanelDragMode::move || interaction.startLayout.expanded) return CompactWidthSnapMode::free;
  const double centre = interaction.startFrame.midX();
  const AgentIslandScreenMetrics& m = *c.metrics;
  if (!m.hasNotch || std::abs(centre - metricsCenterX(m)) > kHardwareNotchCenterTolerance) {
    return CompactWidthSnapMode::free;
  }
  const double maxW = maximumContentWidth(c, centre);
  const double hidden = std::min(std::max(m.notchWidth, 1.0), maxW);
  const double basic =
      std::min(std::max(AgentIslandLayout::defaultCompactWidth(hasSession(c), m, compactBadgeWidth(c)), hidden), maxW);
  if (basic - hidden <= 8) return CompactWidthSnapMode::hidden;
  if (std::abs(contentWidth - hidden) <= kCompactWidthSnapTolerance) return CompactWidthSnapMode::hidden;
  if (std::abs(contentWidth - basic) <= kCompactWidthSnapTolerance) return CompactWidthSnapMode::basic;
  return CompactWidthSnapMode::free;
}

std::optional<LayoutPreference> layoutPreference(const WidthRuleContext& c, const platform::Rect& frame,
                                                 double contentWidth, bool expanded, bool snapCenter) {
  if (!c.screen || !(c.screen->width > 0)) return std::nullopt;
  const platform::Rect& s = *c.screen;
  const double cx = snapCenter ? snappedConstrainedCenterX(c, frame.midX(), contentWidth) : frame.midX();
  const double ratio = std::clamp((cx - s.minX()) / s.width, 0.0, 1.0);
  double width = constrainedContentWidth(c, contentWidth, expanded, std::nullopt);
  if (!expanded && c.hardwareNotchLayoutEnabled && c.metrics->hasNotch) {
    // The pill's room is the island's own business: a compact island at the default width
    // with the pill is reported at the default width without it.
    const bool session = c.state->totalCount >= 1;
    const double withBadge = AgentIslandLayout::defaultCompactWidth(session, *c.metrics, compactBadgeWidth(c));
    if (std::abs(width - withBadge) <= kCompactWidthSnapTolerance) {
      width = AgentIslandLayout::defaultCompactWidth(session, *c.metrics, 0);
    }
  }
  return LayoutPreference{ratio, width, expanded};
}

}  // namespace notchbar
