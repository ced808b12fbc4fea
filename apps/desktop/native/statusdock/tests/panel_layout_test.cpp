// Where the panel goes for a button, a screen and the heights the pages report.
#include <gtest/gtest.h>

#include "apps/desktop/native/statusdock/panel_layout.h"
#include "apps/desktop/native/statusdock/store.h"
#include "apps/desktop/native/statusdock/tests/case_name.h"
#include "apps/desktop/native/statusdock/tests/harness.h"

namespace statusdock {
namespace {

using platform::Rect;

// A 1512 × 982 screen whose visible frame leaves out a 38-point menu bar and a 74-point dock.
const Rect kScreen{0, 0, 1512, 982};
const Rect kVisible{0, 74, 1512, 870};

struct PlacementCase {
  std::string name;
  std::optional<Rect> anchor;
  Rect visible;
  double wanted;
  Rect expected;
};

TEST(PanelFrame, HangsUnderTheButtonWithinTheScreen) {
  const PlacementCase cases[] = {
      {"CentredUnderAButtonWithRoom", Rect{800, 944, 22, 38}, kVisible, 640, Rect{627, 298, 368, 640}},
      {"TwelvePointsInsideTheRightEdge", Rect{1480, 944, 22, 38}, kVisible, 640, Rect{1132, 298, 368, 640}},
      {"AtLeastTwelvePointsInsideTheLeftEdge", Rect{10, 944, 22, 38}, kVisible, 640, Rect{12, 298, 368, 640}},
      {"WithoutAButtonNearTheRightEndOfTheMenuBar", std::nullopt, kVisible, 640, Rect{1132, 298, 368, 640}},
      // floor(870 × 0.86) = 748.
      {"NoTallerThanMostOfTheVisibleHeight", Rect{800, 944, 22, 38}, kVisible, 900, Rect{627, 190, 368, 748}},
      // A button low on the screen leaves 530 - 6 - 74 - 12 = 438 points under it.
      {"NoTallerThanTheRoomUnderTheButton", Rect{800, 530, 22, 20}, kVisible, 640, Rect{627, 86, 368, 438}},
      {"NeverLowerThan320", Rect{800, 944, 22, 38}, Rect{0, 74, 1512, 300}, 640, Rect{627, 48, 368, 320}},
      {"ShortPagesStayShort", Rect{800, 944, 22, 38}, kVisible, 200, Rect{627, 738, 368, 200}},
      {"NarrowScreensTakeTheWidthLessMargins", Rect{100, 944, 22, 38}, Rect{0, 74, 300, 870}, 640,
       Rect{12, 298, 276, 640}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(panelFrame(c.anchor, c.visible, kScreen, 368, c.wanted), c.expected);
  }
}

TEST(PanelFrame, ButtonBelowTheVisibleTopHangsThePanelFromTheButton) {
  // A button whose bottom lies under the visible frame's top: the panel's top is 6 points
  // under the button.
  EXPECT_EQ(panelFrame(Rect{800, 900, 22, 20}, kVisible, kScreen, 368, 400), (Rect{627, 494, 368, 400}));
}

class WantedHeight : public ::testing::Test {
 protected:
  testing::CapturedOutput output;
  Bridge bridge = output.bridge();
  Fmt fmt{[] { return Date{}; }};
  MenubarStore store{bridge, fmt};
};

TEST_F(WantedHeight, UnreportedPagesTakeTheMainHeightOr640) {
  for (const Page& page : {Page::main(), Page::usage(), Page::manage(), Page::detail("a")}) {
    EXPECT_EQ(wantedPanelHeight(page, store), 640);
  }
  store.mainContentHeight.set(500);
  for (const Page& page : {Page::main(), Page::usage(), Page::manage(), Page::detail("a")}) {
    EXPECT_EQ(wantedPanelHeight(page, store), 500);
  }
}

TEST_F(WantedHeight, EachPageTakesItsOwnReportAndADetailAtLeastTheMainHeight) {
  store.mainContentHeight.set(500);
  store.usageContentHeight.set(300);
  store.manageContentHeight.set(700);
  store.detailContentHeight.set(420);
  EXPECT_EQ(wantedPanelHeight(Page::usage(), store), 300);
  EXPECT_EQ(wantedPanelHeight(Page::manage(), store), 700);
  EXPECT_EQ(wantedPanelHeight(Page::detail("a"), store), 500);
  store.detailContentHeight.set(620);
  EXPECT_EQ(wantedPanelHeight(Page::detail("a"), store), 620);
  store.mainContentHeight.set(0);
  store.detailContentHeight.set(420);
  EXPECT_EQ(wantedPanelHeight(Page::detail("a"), store), 640);
}

}  // namespace
}  // namespace statusdock
