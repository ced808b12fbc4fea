#include "apps/desktop/native/consentcoach/guide_card.h"

#include "apps/desktop/native/consentcoach/layout.h"
#include "platform/application.h"

namespace consentcoach {

std::string_view rawValue(Permission permission) {
  switch (permission) {
    case Permission::accessibility: return "accessibility";
    case Permission::screenRecording: return "screenRecording";
    case Permission::complete: return "complete";
  }
  return "accessibility";
}

GuideCard::GuideCard(GuideLocale locale) : copy_(GuideCopy::resolve(locale)) { render(); }

GuideCard::~GuideCard() = default;

void GuideCard::update(bool accessibilityGranted, bool screenRecordingGranted, bool draggedAccessibility,
                       bool draggedScreenRecording) {
  closeTimer_.reset();
  if (!accessibilityGranted) {
    permission_ = Permission::accessibility;
    hasBeenDragged_ = draggedAccessibility;
  } else if (screenRecordingGranted) {
    permission_ = Permission::complete;
    hasBeenDragged_ = true;
    std::weak_ptr<GuideCard*> weak = self_;
    closeTimer_ = platform::scheduleTimer(platform::mainQueue(), platform::seconds(kCompletionDelay), false, [weak] {
      const auto self = weak.lock();
      if (!self) return;
      GuideCard& card = **self;
      card.closeTimer_.reset();
      if (card.onComplete) card.onComplete();
    });
  } else {
    permission_ = Permission::screenRecording;
    hasBeenDragged_ = draggedScreenRecording;
  }
  render();
}

void GuideCard::dragBegan() {
  dragging_ = true;
  materialFade_ = kDragFadeOut;
  render();
}

// The row stands fully opaque again at once; the card comes back over a moment.
void GuideCard::dragEnded() {
  dragging_ = false;
  pressed_ = false;
  rowFade_ = 0;
  materialFade_ = kDragFadeIn;
  hasBeenDragged_ = true;
  render();
}

void GuideCard::setPressed(bool pressed) {
  pressed_ = pressed;
  rowFade_ = kPressFade;
  render();
}

void GuideCard::render() {
  CardScene next;
  next.rowAlpha = pressed_ ? kPressedAlpha : 1;
  next.rowFade = rowFade_;
  next.materialAlpha = dragging_ ? kDraggedAlpha : 1;
  next.materialFade = materialFade_;
  if (permission_ == Permission::complete) {
    next.eyebrow = copy_.completeEyebrow;
    next.title = copy_.readyTitle;
    next.dragEnabled = false;
  } else {
    const std::string& name = permission_ == Permission::accessibility ? copy_.accessibility : copy_.screenRecording;
    next.eyebrow = copy_.step;
    next.dragEnabled = !hasBeenDragged_;
    if (hasBeenDragged_) {
      next.title = withPermission(copy_.turnOnAppTitle, name);
      next.status = copy_.waiting;
    } else {
      next.title = withPermission(copy_.dragTitle, name);
      next.coachVisible = !dragging_;
      next.coachLabel = copy_.dragHint;
    }
  }
  // A coach already moving keeps its motion; one that is hidden, or asked to stand still, stops.
  if (!next.coachVisible || platform::app::reduceMotion()) {
    coachMotionBegan_.reset();
  } else if (!coachMotionBegan_) {
    coachMotionBegan_ = platform::monotonicNow();
  }
  next.coachMotionBegan = coachMotionBegan_;
  if (next == scene_.get()) return;
  scene_.set(std::move(next));
}

}  // namespace consentcoach
