// Where the panel goes for a button, a screen and the heights the pages ask for.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "apps/desktop/native/statusdock/panel_layout.h"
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

// The heights pages asked for, and the height the panel wants for each page by its row's rule.
TEST(WantedHeight, EachPageTakesItsOwnHeightByItsRule) {
  using K = Page::Kind;
  const Page main = Page::main(), usage = Page::usage(), manage = Page::manage(), detail = Page::detail("a");
  struct Case {
    std::string name;
    std::vector<std::pair<K, double>> asked;
    std::vector<std::pair<Page, double>> wanted;
  };
  const Case cases[] = {
      {"NothingAskedYet", {}, {{main, 640}, {usage, 640}, {manage, 640}, {detail, 640}}},
      {"OnlyTheMainPage", {{K::main, 500}}, {{main, 500}, {usage, 500}, {manage, 500}, {detail, 500}}},
      {"EveryPage",
       {{K::main, 500}, {K::usage, 300}, {K::manage, 700}, {K::detail, 420}},
       {{main, 500}, {usage, 300}, {manage, 700}, {detail, 500}}},
      {"ATallDetail", {{K::main, 500}, {K::detail, 620}}, {{detail, 620}, {main, 500}}},
      {"ADetailBeforeTheMainPage", {{K::detail, 420}}, {{detail, 640}, {main, 640}}},
      {"AUsagePageBeforeTheMainPage", {{K::usage, 300}}, {{usage, 300}, {manage, 640}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PageHeights heights;
    for (const auto& [kind, height] : c.asked) EXPECT_TRUE(heights.ask(kind, height));
    for (const auto& [page, wanted] : c.wanted) EXPECT_EQ(wantedPanelHeight(page, heights), wanted);
  }
}

// Heights that have not been measured, and moves of half a point or less, are not kept.
TEST(WantedHeight, AHeightIsKeptWhenItIsAboveZeroAndMovesByMoreThanHalfAPoint) {
  PageHeights heights;
  EXPECT_FALSE(heights.ask(Page::Kind::main, 0));
  EXPECT_EQ(heights.of(Page::Kind::main), 0);
  EXPECT_TRUE(heights.ask(Page::Kind::main, 515));
  EXPECT_FALSE(heights.ask(Page::Kind::main, 515.5));
  EXPECT_FALSE(heights.ask(Page::Kind::main, 515));
  EXPECT_TRUE(heights.ask(Page::Kind::main, 516));
  EXPECT_EQ(heights.of(Page::Kind::main), 516);
  EXPECT_EQ(heights.of(Page::Kind::usage), 0);
}

}  // namespace
}  // namespace statusdock
