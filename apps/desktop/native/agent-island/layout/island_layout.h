#pragma once
// The island's geometry for one display at one moment. The controller sizes and places the
// panel with it and the root view draws with it; both compute it with these rules from the same
// inputs, so they always agree. Everything here is pure.

#include <optional>

#include "apps/desktop/native/agent-island/records/display_state.h"
#include "apps/desktop/native/agent-island/records/geometry_records.h"

namespace notchbar {

struct AgentIslandLayout {
  double width = 0;               // of the island's content (the outline's body)
  double height = 0;              // of the island's content
  double carrierInset = 0;        // panel width kept on each side of the content
  double menuBarZoneHeight = 0;   // the part that sits in the menu bar; at least 8
  double topExtension = 0;        // how far the outline's top flares out on each side
  double bottomRadius = 0;        // requested radius of the outline's lower corners
  double shadowRadius = 0;
  double shadowY = 0;
  double shadowOpacity = 0;       // 0: no shadow
  bool expanded = false;
  bool hasHardwareNotch = false;  // built around the display's physical notch
  double notchWidth = 0;          // of the physical or assumed notch

  // Field by field in declaration order; a NaN field makes two layouts unequal.
  bool operator==(const AgentIslandLayout&) const = default;

  // A compact island no wider than the notch (within a point) sits hidden behind it.
  bool hardwareNotchHidden() const { return hasHardwareNotch && !expanded && width <= notchWidth + 1; }

  struct Inputs {
    const AgentIslandDisplayState& state;
    double availableFrameWidth = 0;  // what the carrier panel offers
    bool locallyHovered = false;
    double notchBaselineHeight = 0;  // the menu-bar zone as measured for the display
    const AgentIslandScreenMetrics& screenMetrics;
    bool hardwareNotchLayoutEnabled = false;
    std::optional<double> preferredContentWidth;  // chosen by resizing; none: the default width
  };
  static AgentIslandLayout compute(const Inputs& in);

  // Content height: compact, the menu-bar zone; expanded, from the sessions and the height the
  // host measured, at most 560.
  static double computeHeight(const AgentIslandDisplayState& state, bool expanded, double notchBaselineHeight);
  static double defaultCompactWidth(bool hasSession, const AgentIslandScreenMetrics& metrics,
                                    double compactBadgeWidth);
  static double minContentWidth(bool expanded, const AgentIslandScreenMetrics& metrics);
  // Around a physical notch a compact island either hides behind the notch or opens to a
  // usable width, never stops in between.
  static double snappedCompactHardwareWidth(double desiredWidth, double clampedWidth, double maxWidth,
                                            bool hasSession, const AgentIslandScreenMetrics& metrics,
                                            double compactBadgeWidth = 0);
  // The width one side of the notch needs to show the pill badge.
  static double hardwareNotchBadgeSideWidth(double compactBadgeWidth);
};

// The screen as the rules see it: with the hardware-notch layout off, a screen without a notch
// whose notch width is assumed from its width.
AgentIslandScreenMetrics effectiveNotchMetrics(const AgentIslandScreenMetrics& metrics, bool hardwareNotchLayoutEnabled);

}  // namespace notchbar
