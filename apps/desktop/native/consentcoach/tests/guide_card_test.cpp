// The guide card's renderings, its completion on the clock, and the row's press and drag.

#include <gtest/gtest.h>

#include "apps/desktop/native/consentcoach/guide_card.h"
#include "apps/desktop/native/consentcoach/guide_views.h"
#include "apps/desktop/native/consentcoach/row_drag.h"
#include "platform/virtual_clock.h"
#include "ui/accessibility.h"
#include "ui/render.h"

namespace consentcoach {
namespace {

TEST(GuideCard, StartsOnTheAccessibilityDragWithTheCoach) {
  GuideCard card(GuideLocale::en);
  EXPECT_EQ(card.permission(), Permission::accessibility);
  EXPECT_EQ(card.scene().eyebrow, "Open computer automation");
  EXPECT_EQ(card.scene().title, "Drag Velonix into Accessibility");
  EXPECT_EQ(card.scene().status, "");
  EXPECT_TRUE(card.scene().dragEnabled);
  EXPECT_TRUE(card.scene().coachVisible);
  EXPECT_EQ(card.scene().coachLabel, "Drag");
}

TEST(GuideCard, ScreenRecordingDraggedWaitsWithTheRowDisabled) {
  GuideCard card(GuideLocale::en);
  card.update(true, false, false, true);
  EXPECT_EQ(card.permission(), Permission::screenRecording);
  EXPECT_EQ(card.scene().title, "Turn on Velonix in Screen Recording");
  EXPECT_EQ(card.scene().status, "Waiting for you");
  EXPECT_FALSE(card.scene().dragEnabled);
  EXPECT_FALSE(card.scene().coachVisible);
}

TEST(GuideCard, ADragDimsTheCardAndItsEndCountsAsDraggedWhateverTookIt) {
  GuideCard card(GuideLocale::de);
  int changes = 0;
  const ui::Subscription counting = card.publishedScene().subscribe([&](const CardScene&) { ++changes; });
  card.setPressed(true);
  EXPECT_EQ(card.scene().rowAlpha, 0.82);
  EXPECT_EQ(card.scene().rowFade, 0.12);
  card.dragBegan();
  EXPECT_EQ(card.scene().materialAlpha, 0.18);
  EXPECT_EQ(card.scene().materialFade, 0.16);
  EXPECT_FALSE(card.scene().coachVisible);
  EXPECT_EQ(card.scene().coachMotionBegan, std::nullopt);
  card.dragEnded();
  // The row is whole again at once, the card fades back in.
  EXPECT_EQ(card.scene().rowAlpha, 1);
  EXPECT_EQ(card.scene().rowFade, 0);
  EXPECT_EQ(card.scene().materialAlpha, 1);
  EXPECT_EQ(card.scene().materialFade, 0.18);
  EXPECT_TRUE(card.hasBeenDragged());
  EXPECT_EQ(card.scene().title, "Aktiviere Velonix unter Bedienungshilfen");
  EXPECT_FALSE(card.scene().dragEnabled);
  EXPECT_EQ(changes, 3);
  // A host update that says the drag has not happened resets it.
  card.update(false, false, false, false);
  EXPECT_TRUE(card.scene().dragEnabled);
}

// The coach's motion runs from when it first showed; a render that keeps it showing does not
// restart it, and one that hides it stops it.
TEST(GuideCard, TheCoachKeepsItsMotionUntilItIsHidden) {
  platform::VirtualClock clock;
  GuideCard card(GuideLocale::en);
  const auto began = card.scene().coachMotionBegan;
  ASSERT_TRUE(began.has_value());
  ASSERT_TRUE(clock.advance(platform::seconds(0.5)));
  card.update(false, false, false, false);
  EXPECT_EQ(card.scene().coachMotionBegan, began);
  card.update(false, false, true, false);  // dragged: waiting, no coach
  EXPECT_EQ(card.scene().coachMotionBegan, std::nullopt);
  card.update(false, false, false, false);
  EXPECT_EQ(card.scene().coachMotionBegan, *began + platform::seconds(0.5));
}

TEST(GuideCard, BothGrantedCompletes1Point1SecondsLaterUnlessAnotherUpdateComes) {
  platform::VirtualClock clock;
  GuideCard card(GuideLocale::en);
  int completions = 0;
  card.onComplete = [&] { ++completions; };
  card.update(true, true, false, false);
  EXPECT_EQ(card.scene().title, "Operilo is ready");
  EXPECT_EQ(card.scene().eyebrow, "Permissions complete");
  EXPECT_FALSE(card.scene().dragEnabled);
  ASSERT_TRUE(clock.advance(platform::seconds(1.0)));
  // A second such update restarts the wait.
  card.update(true, true, false, false);
  ASSERT_TRUE(clock.advance(platform::seconds(1.0)));
  EXPECT_EQ(completions, 0);
  ASSERT_TRUE(clock.advance(platform::seconds(0.1)));
  EXPECT_EQ(completions, 1);
  // One with only Accessibility granted cancels it.
  card.update(true, true, false, false);
  ASSERT_TRUE(clock.advance(platform::seconds(0.5)));
  card.update(true, false, false, false);
  ASSERT_TRUE(clock.advance(platform::seconds(2)));
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(card.completionArmed());
}

TEST(GuideCard, ACardGoneBeforeItsCompletionIsNotCalled) {
  platform::VirtualClock clock;
  int completions = 0;
  {
    GuideCard card(GuideLocale::en);
    card.onComplete = [&] { ++completions; };
    card.update(true, true, false, false);
  }
  ASSERT_TRUE(clock.advance(platform::seconds(2)));
  EXPECT_EQ(completions, 0);
}

const platform::app::AccessibleElement* elementLabelled(const platform::app::AccessibleElements& elements,
                                                       std::string_view label) {
  for (const auto& e : elements) {
    if (e.label == label) return &e;
    if (const auto* inside = elementLabelled(e.children, label)) return inside;
  }
  return nullptr;
}

// Assistive technology reads the row the user drags as a button named after the application,
// in every rendering of the card.
TEST(GuideCard, TheRowReadsAsAButtonNamedAfterTheApplication) {
  GuideCard dragging(GuideLocale::en);
  GuideCard waiting(GuideLocale::de);
  waiting.update(true, false, false, true);
  for (const GuideCard* card : {&dragging, &waiting}) {
    const auto tree = ui::RenderTree::layout(cardHostView(card->scene(), nullptr, [](const ui::PointerEvent&) {}),
                                             {500, 226});
    const auto elements = ui::accessibilityElements(tree.rootNode());
    const auto* row = elementLabelled(elements, "Velonix");
    ASSERT_NE(row, nullptr) << card->scene().title;
    EXPECT_EQ(row->role, "AXButton") << card->scene().title;
    EXPECT_TRUE(row->has("button")) << card->scene().title;
  }
}

TEST(RowDrag, BeginsOnceThePointerMovedFourPoints) {
  RowDrag row;
  ASSERT_TRUE(row.down({10, 10}, true));
  EXPECT_FALSE(row.dragged({12, 12}, true));  // 2.8 points
  EXPECT_TRUE(row.dragged({10, 14}, true));
  EXPECT_FALSE(row.dragged({40, 40}, true));  // once only
  EXPECT_FALSE(row.up());                     // the drag keeps the row as it is
  row.ended();
  EXPECT_FALSE(row.pressed());
}

TEST(RowDrag, AShortPressRestoresTheRowAndADisabledRowIgnoresPresses) {
  RowDrag row;
  ASSERT_TRUE(row.down({10, 10}, true));
  EXPECT_FALSE(row.dragged({13, 10}, true));
  EXPECT_TRUE(row.up());
  EXPECT_FALSE(row.down({10, 10}, false));
  EXPECT_FALSE(row.dragged({40, 40}, true));  // no press remembered
  ASSERT_TRUE(row.down({10, 10}, true));
  EXPECT_FALSE(row.dragged({40, 40}, false));
}

}  // namespace
}  // namespace consentcoach
