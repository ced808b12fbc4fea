#pragma once
// The guide's fixed sizes and periods, in points and seconds.

#include "base/geometry.h"

namespace consentcoach {

// The card panel and the view that hosts the card in it.
inline constexpr base::Size kHostSize{500, 226};
// The card inside the host view (origin from the host view's top left).
inline constexpr base::Rect kCardFrame{68, 12, 432, 152};
// The arrow guide's panel.
inline constexpr base::Size kSwitchGuideSize{196, 44};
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
