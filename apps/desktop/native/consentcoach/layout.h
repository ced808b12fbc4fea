#pragma once
// The guide's fixed sizes and periods, in points and seconds.

#include "base/geometry.h"

namespace consentcoach {

// The card panel and the view that hosts the card in it.
inline constexpr base::Size kHostSize{500, 226};
// The card inside the host view (origin from the host view's top left).
inline constexpr base::Rect kCardFrame{68, 12, 432, 152};

// Inside the card: its corner, the margins of its content, the eyebrow and title lines above
// each other, and the application row at its bottom. The coach stands over the row's right end.
inline constexpr double kCardCornerRadius = 14;
inline constexpr double kCardTopInset = 12;
inline constexpr double kCardSideInset = 16;
inline constexpr double kCardBottomInset = 18;
inline constexpr double kEyebrowHeight = 15;
inline constexpr double kTitleHeight = 28;
inline constexpr double kHeadingSpacing = 3;
inline constexpr double kCoachTrailingInset = 24;
inline constexpr double kCoachBottomInset = 30;

// The application row: the icon and name from its leading edge, the status against its
// trailing edge.
inline constexpr double kRowHeight = 64;
inline constexpr double kRowCornerRadius = 12;
inline constexpr double kRowLeadingInset = 12;
inline constexpr double kRowTrailingInset = 14;
inline constexpr double kAppIconSize = 44;
inline constexpr double kAppIconCornerRadius = 10;
inline constexpr double kIconNameSpacing = 12;
inline constexpr double kAppNameWidth = 200;
inline constexpr double kStatusWidth = 180;

// The drag coach: a pointer and the pill that names the gesture.
inline constexpr base::Size kCoachSize{92, 40};
inline constexpr double kCoachPointerSize = 34;
inline constexpr double kCoachPointerSpacing = 4;
inline constexpr base::Size kCoachPillSize{52, 26};

// The arrow guide's panel: the close button at its leading edge, the instruction, and the
// arrow against its trailing edge.
inline constexpr base::Size kSwitchGuideSize{196, 44};
inline constexpr double kCloseButtonSize = 24;
inline constexpr double kCloseSpacing = 8;
inline constexpr double kArrowSize = 28;
inline constexpr double kArrowSpacing = 10;
inline constexpr double kArrowTrailingInset = 4;
// Between the arrow guide's right edge and the switch it points to.
inline constexpr double kSwitchTargetGap = 28;
// Period of the System Settings tracking timer.
inline constexpr double kTrackingInterval = 0.16;
// How long System Settings may be gone, once it was brought forward, before the guide asks to close.
inline constexpr double kSettingsGoneGrace = 0.6;
// From both permissions granted to the completion.
inline constexpr double kCompletionDelay = 1.1;
// The row held down, and how long it takes to fade there and back.
inline constexpr double kPressedAlpha = 0.82;
inline constexpr double kPressFade = 0.12;
// The card behind a drag of the row, and how long it takes to fade out and back in.
inline constexpr double kDraggedAlpha = 0.18;
inline constexpr double kDragFadeOut = 0.16;
inline constexpr double kDragFadeIn = 0.18;

}  // namespace consentcoach
