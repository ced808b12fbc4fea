#pragma once
// The guide's two pictures, drawn with the view kit: the card that hosts the draggable
// application row (in its 500 × 226 host view, the card at its right), and the arrow strip
// that points at the switch to turn on.

#include <functional>
#include <optional>

#include "apps/desktop/native/consentcoach/guide_card.h"
#include "apps/desktop/native/consentcoach/guide_copy.h"
#include "platform/clock.h"
#include "ui/image.h"
#include "ui/input.h"
#include "ui/layer_animation.h"
#include "ui/observable.h"
#include "ui/view.h"

namespace consentcoach {

// The card panel's content: transparent but for the card, so a click in the margin falls
// through to the window below. `onRowPointer` gets the row's pointer stream in the row's space;
// it must forward to an owner that outlives the views, as a part of the card that did not
// change keeps the handler it was built with. `icon` is the application's, when it could be
// read, and outlives the views.
ui::View cardHostView(const CardScene& scene, const ui::ImageData* icon,
                      std::function<void(const ui::PointerEvent&)> onRowPointer);
// The same, following `scene` (which outlives the views): a change builds again only the
// parts of the card it changes.
ui::View cardHostView(const ui::Published<CardScene, GuideCard>& scene, const ui::ImageData* icon,
                      std::function<void(const ui::PointerEvent&)> onRowPointer);

// The arrow panel's content; the arrow nudges towards the switch from `nudgeBegan` on, and
// stands still without it.
ui::View switchGuideView(const GuideCopy& copy, std::function<void()> onClose,
                         std::optional<platform::MonoTime> nudgeBegan = std::nullopt);
// The same, following `nudgeBegan` (which outlives the views).
ui::View switchGuideView(const GuideCopy& copy, std::function<void()> onClose,
                         const ui::Published<std::optional<platform::MonoTime>>& nudgeBegan);

// The drag coach's pointer picking the row up and carrying it up and to the left, every 2 s.
ui::LayerAnimation coachMotion(platform::MonoTime began);
// The arrow moving 6 points towards the switch and back, then resting, every 1.6 s.
ui::LayerAnimation arrowNudge(platform::MonoTime began);

// Where the row lies in the card host view (points from its top left).
base::Rect rowFrameInHost();

}  // namespace consentcoach
