#include "apps/desktop/native/agent-island/layout/island_layout.h"

#include <algorithm>
#include <cmath>

#include "apps/desktop/native/agent-island/layout/pill_badge_metrics.h"
#include "apps/desktop/native/agent-island/scene/constants.h"

namespace notchbar {

namespace {

constexpr double kHardwareNotchSideReserve = 64;
constexpr double kAssumedNotchSessionReserve = 88;
constexpr double kExpandedWidthWithoutSessions = 340;
constexpr double kSnapBandMin = 24;
constexpr double kSnapBandMax = 48;
constexpr double kSnapDeadZone = 8;
constexpr double kReminderLeadingAllowance = 14;
constexpr double kReminderTrailingAllowance = 22;
constexpr double kLeastHeight = 8;
constexpr double kMaxExpandedHeight = 560;

// Room kept beside a notch: the badge on both sides when sessions show one.
double notchSideReserve(bool hasSession, double badge) {
  return hasSession ? std::max(kHardwareNotchSideReserve, 2 * AgentIslandLayout::hardwareNotchBadgeSideWidth(badge))
                    : kHardwareNotchSideReserve;
}

double expandedWidth(const AgentIslandLayout::Inputs& in, bool hasSession) {
  const double inner = std::max(in.availableFrameWidth - 2 * kExpandedIslandCarrierExpandedInset, 1.0);
  double target = hasSession ? kExpandedIslandDefaultContentWidth : kExpandedWidthWithoutSessions;
  if (in.preferredContentWidth) {
    target = std::min(std::max(*in.preferredContentWidth, kExpandedIslandMinContentWidth), kExpandedIslandMaxContentWidth);
  }
  return std::min(inner, target);
}

double compactWidth(const AgentIslandLayout::Inputs& in, const AgentIslandScreenMetrics& metrics, bool hasSession) {
  const bool notch = metrics.hasNotch;
  const double n = metrics.notchWidth;
  const double compactPill = PillBadge::intrinsicWidth(in.state.pillSnapshot, true);
  const double badge = notch && hasSession ? compactPill : 0;
  const double inner = std::max(in.availableFrameWidth - 2 * kCompactIslandCarrierInset, 1.0);

  double target = 0;
  if (in.preferredContentWidth) {
    const double p = *in.preferredContentWidth;
    const double maxW = std::min(inner, kExpandedIslandMaxContentWidth);
    const double minW = AgentIslandLayout::minContentWidth(false, metrics);
    const double clamped = std::min(std::max(p, std::min(maxW, minW)), maxW);
    target = notch ? AgentIslandLayout::snappedCompactHardwareWidth(p, clamped, maxW, hasSession, metrics, badge) : clamped;
  } else {
    target = AgentIslandLayout::defaultCompactWidth(hasSession, metrics, badge);
  }
  double width = std::min(inner, target);

  if (in.state.compactReminder) {
    const double reminderMin =
        notch ? std::max(kCompactIslandBaseWidth, n + notchSideReserve(true, badge))
              : kCompactIslandStatusIconWidth + kReminderLeadingAllowance + kReminderTrailingAllowance + compactPill;
    width = std::min(inner, std::max(width, reminderMin));
  }
  return width;
}

}  // namespace

AgentIslandScreenMetrics effectiveNotchMetrics(const AgentIslandScreenMetrics& metrics, bool hardwareNotchLayoutEnabled) {
  return hardwareNotchLayoutEnabled ? metrics : metrics.disablingHardwareNotchLayout();
}

AgentIslandLayout AgentIslandLayout::compute(const Inputs& in) {
  const AgentIslandScreenMetrics metrics = effectiveNotchMetrics(in.screenMetrics, in.hardwareNotchLayoutEnabled);
  const bool expanded = in.state.mode == "expanded";
  const bool hasSession = in.state.totalCount > 0;
  // The outline follows the notch status, while the width and the content follow the mode.
  const bool outlineExpanded = in.state.notchStatus == "expanded";
  const bool peek = in.state.notchStatus == "peek";
  const bool shadowShown = in.locallyHovered || in.state.shadowVisible;

  AgentIslandLayout layout;
  layout.width = expanded ? expandedWidth(in, hasSession) : compactWidth(in, metrics, hasSession);
  layout.height = computeHeight(in.state, expanded, in.notchBaselineHeight);
  layout.carrierInset = expanded ? kExpandedIslandCarrierExpandedInset : kCompactIslandCarrierInset;
  layout.menuBarZoneHeight = std::max(in.notchBaselineHeight, kLeastHeight);
  layout.topExtension = outlineExpanded ? 14 : 3;
  layout.bottomRadius = outlineExpanded ? 24 : 12;
  layout.shadowRadius = peek ? 7 : 6;
  layout.shadowY = peek ? 2 : 0;
  layout.shadowOpacity = shadowShown ? (peek ? 0.46 : 0.7) : 0;
  layout.expanded = expanded;
  layout.hasHardwareNotch = metrics.hasNotch;
  layout.notchWidth = metrics.notchWidth;
  return layout;
}

double AgentIslandLayout::computeHeight(const AgentIslandDisplayState& state, bool expanded, double notchBaselineHeight) {
  if (!expanded) return std::max(notchBaselineHeight, kLeastHeight);
  if (state.totalCount == 0) return 154;
  if (state.measuredContentHeight > 0) {
    return std::min(std::max(kExpandedIslandMeasuredMinHeight, std::ceil(state.measuredContentHeight + 8)),
                    kMaxExpandedHeight);
  }
  if (state.displaySurface == "sessionList" && state.totalCount >= 2) {
    const double rows = static_cast<double>(std::min<std::int64_t>(state.totalCount, kExpandedIslandMaxVisibleRows));
    return std::min(std::max(176.0, rows * kExpandedIslandMultiRowSlotHeight + kExpandedIslandMultiVerticalPadding),
                    kMaxExpandedHeight);
  }
  const AgentIslandSession* current = state.currentSession();
  return current && current->permissionAction ? 164 : 128;
}

double AgentIslandLayout::defaultCompactWidth(bool hasSession, const AgentIslandScreenMetrics& metrics,
                                              double compactBadgeWidth) {
  const double n = metrics.notchWidth;
  if (metrics.hasNotch) return std::max(kCompactIslandBaseWidth, n + notchSideReserve(hasSession, compactBadgeWidth));
  return std::max(kCompactIslandBaseWidth, hasSession ? n + kAssumedNotchSessionReserve : n);
}

double AgentIslandLayout::minContentWidth(bool expanded, const AgentIslandScreenMetrics& metrics) {
  const double n = metrics.notchWidth;
  if (expanded) {
    if (!metrics.hasNotch) return kExpandedIslandMinContentWidth;
    return std::max(kExpandedIslandMinContentWidth,
                    2 * kExpandedIslandHardwareNotchSideWidth + n + kExpandedIslandHardwareNotchHorizontalPadding);
  }
  return metrics.hasNotch ? std::max(n, 1.0) : kCompactIslandMinContentWidth;
}

double AgentIslandLayout::snappedCompactHardwareWidth(double desiredWidth, double clampedWidth, double maxWidth,
                                                      bool hasSession, const AgentIslandScreenMetrics& metrics,
                                                      double compactBadgeWidth) {
  if (!metrics.hasNotch) return clampedWidth;
  const double n = metrics.notchWidth;
  const double hidden = std::min(std::max(n, 1.0), maxWidth);
  const double basic = std::min(std::max(hidden, std::max(kCompactIslandBaseWidth, n + kHardwareNotchSideReserve)), maxWidth);
  const double withBadge = std::max(hidden, std::max(kCompactIslandBaseWidth, n + notchSideReserve(hasSession, compactBadgeWidth)));
  // No room beside the notch: the island can only hide.
  if (basic - hidden <= kSnapDeadZone) return hidden;
  const double half = (basic - hidden) / 2;
  const double threshold = basic - std::min(std::max(half, kSnapBandMin), kSnapBandMax);
  if (desiredWidth <= threshold) return hidden;
  if (desiredWidth <= basic) return std::min(withBadge, maxWidth);
  return clampedWidth;
}

double AgentIslandLayout::hardwareNotchBadgeSideWidth(double compactBadgeWidth) {
  return compactBadgeWidth + kHardwareNotchBadgeReservedInset;
}

}  // namespace notchbar
