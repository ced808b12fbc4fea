#pragma once
// The guide's two pictures, drawn with the view kit: the card that hosts the draggable
// application row (in its 500 × 226 host view, the card at its right), and the arrow strip
// that points at the switch to turn on.

#include <functional>

#include "apps/desktop/native/consentcoach/guide_card.h"
#include "apps/desktop/native/consentcoach/guide_copy.h"
#include "ui/input.h"
#include "ui/view.h"

namespace consentcoach {

// The card panel's content: transparent but for the card, so a click in the margin falls
// through to the window below. `onRowPointer` gets the row's pointer stream in the row's space.
ui::View cardHostView(const CardScene& scene, std::function<void(const ui::PointerEvent&)> onRowPointer);

// The arrow panel's content.
ui::View switchGuideView(const GuideCopy& copy, std::function<void()> onClose);

// Where the row lies in the card host view (points from its top left).
base::Rect rowFrameInHost();

}  // namespace consentcoach
