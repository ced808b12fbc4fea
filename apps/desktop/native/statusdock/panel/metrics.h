#pragma once
// The panel's fixed sizes in points, in one place: the frames its views give their marks, badges,
// tiles and rows. Each name says what it measures.

namespace statusdock::panel {

// Lines and small marks.
inline constexpr double kHairline = 0.5;              // the thickness of a separating line
inline constexpr double kAlertDotSize = 7;            // the headline's alert dot
inline constexpr double kLegendDotSize = 7;           // a detail page's legend swatch
inline constexpr double kHarnessDotSize = 6;          // a harness's dot on the usage page and in the task bar
inline constexpr double kHarnessRingSize = 11;        // the ring round a running task's still dot
inline constexpr double kHarnessBarHeight = 4;        // the usage page's harness bar
inline constexpr double kTabUnderlineWidth = 12;      // under the selected task tab
inline constexpr double kTabUnderlineHeight = 1.5;
inline constexpr double kSpinnerSize = 16;            // before the first view

// The brand: the prompt mark beside the open-app title, the wordmark's artwork and its height
// in the top bars.
inline constexpr double kPromptMarkWidth = 7;
inline constexpr double kPromptMarkHeight = 11;
inline constexpr double kWordmarkPromptWidth = 21;
inline constexpr double kWordmarkPromptHeight = 33;
inline constexpr double kWordmarkHeight = 13;

// Buttons, badges and tiles.
inline constexpr double kIconButtonSize = 28;         // the round icon buttons (refresh, settings, back)
inline constexpr double kActivityTileSize = 28;       // an agent session's tile, and its bubbles' square
inline constexpr double kActivityLogoSize = 13;
inline constexpr double kBubblesWidth = 19;           // the two speech bubbles of a group session
inline constexpr double kBubblesHeight = 15;
inline constexpr double kRemoteBadgeSize = 32;        // the remote-control card's computer
inline constexpr double kRemoteDotSize = 6;           // its live dot
inline constexpr double kManageHandleWidth = 14;      // a manage row's drag handle
inline constexpr double kManageHandleHeight = 24;
inline constexpr double kManageLogoTileSize = 26;
inline constexpr double kManageLogoSize = 13;
inline constexpr double kUnmeasuredBadgeSize = 24;    // an unmeasured source's logo tile

// Rows and pills.
inline constexpr double kChoiceHeight = 28;           // a cell of a choice grid
inline constexpr double kCompactRowHeight = 26;       // a task in the harness list, a model, an empty line
inline constexpr double kDonePillHeight = 26;         // the manage page's done button
inline constexpr double kMenuBarStripHeight = 26;     // the status preview's menu bar
inline constexpr double kStatusChipHeight = 22;       // the status preview's chip

// The row of source cells: inset from the panel's edges, spacing between its cells, and the
// least width a cell can show itself in (its logo's); the value label's and the when line's
// heights.
inline constexpr double kCellRowInset = 16;
inline constexpr double kCellSpacing = 8;
inline constexpr double kCrowdedCellSpacing = 4;
inline constexpr int kCrowdedCellCount = 7;
inline constexpr double kCellLogoSize = 12;
inline constexpr double kCellValueHeight = 22;
inline constexpr double kCellWhenHeight = 15;

// The soft shadow under a level tube.
inline constexpr double kTubeShadowWidth = 34;
inline constexpr double kTubeShadowHeight = 14;

}  // namespace statusdock::panel
