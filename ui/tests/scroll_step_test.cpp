// A step of scrolling costs what comes into sight, not what the list holds: the view that holds a
// windowed list is not built again, only the rows that came into the window are built and placed,
// and the rows are told, hit and pressed where they show.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ui/accessibility.h"
#include "ui/component.h"
#include "ui/layout.h"
#include "ui/render.h"
#include "ui/shape_view.h"
#include "ui/tests/host_fixture.h"
#include "ui/text_view.h"
#include "ui/windowed_list.h"

namespace ui::scroll_step_test {
namespace {

using testing::HostTest;

constexpr double kRowHeight = 40;
constexpr double kMargin = 40;
// What a row places, at most: its identity, the component and the views it builds.
constexpr int kViewsPerRow = 8;

class ScrollStepTest : public HostTest, public ::testing::WithParamInterface<std::size_t> {
 protected:
  // `count` rows, each a component, in a windowed list that keeps its own position, inside a
  // component.
  void showList(std::size_t count) {
    auto tapped = tapped_;
    show(component("holder",
                   [count, tapped](Component&) {
                     std::vector<std::string> names;
                     for (std::size_t i = 0; i < count; ++i) names.push_back("row " + std::to_string(i));
                     return windowedList<std::string>(
                                names, [](const std::string& name) { return name; },
                                [tapped](const std::string& name) {
                                  return component("row", [name, tapped](Component&) {
                                    return text(name)
                                        .frame(200, kRowHeight)
                                        .contentShape(Shape::rectangle())
                                        .onTap([name, tapped] { *tapped = name; })
                                        .accessibilityLabel(name);
                                  });
                                },
                                {.margin = kMargin, .expectedViewportHeight = 200, .estimatedRowHeight = kRowHeight})
                         .frame(200, 200);
                   }),
         {200, 200});
    settle();
  }
  void scrollBy(double dy) {
    host().scroll({{100, 100}, 0, 0, ScrollPhase::began});
    host().scroll({{100, 100}, 0, -dy, ScrollPhase::changed});
    host().scroll({{100, 100}, 0, 0, ScrollPhase::ended});
    settle();
  }
  void tap(Point p) {
    host().pointer({PointerPhase::down, p});
    host().pointer({PointerPhase::up, p});
    settle();
  }
  std::shared_ptr<std::string> tapped_ = std::make_shared<std::string>();
};

// 40-point rows in a 200-point viewport, with 40 points built beyond each edge: at position 0
// the window runs to 240, rows 0 to 5.
TEST_P(ScrollStepTest, AStepRunsTheListAndTheRowsThatCameIntoTheWindowAndPlacesNoOtherRowAgain) {
  showList(GetParam());
  struct Step {
    double dy;
    int came;  // rows that came into the window
  };
  for (const Step& s : {Step{100, 3}, Step{7, 0}, Step{14, 1}}) {
    SCOPED_TRACE(s.dy);
    scrollBy(s.dy);
    EXPECT_EQ(host().lastBuildStats().bodiesRun, 1 + s.came) << "the list, and each row that came";
    EXPECT_LE(host().lastLayoutStats().viewsPlaced, 8 + kViewsPerRow * s.came);
  }
}

TEST_P(ScrollStepTest, RowsAreToldAndPressedWhereTheyShow) {
  showList(GetParam());
  scrollBy(130);
  EXPECT_EQ(frame("row 5"), (Rect{0, 5 * kRowHeight - 130, 200, kRowHeight}));
  EXPECT_EQ(frame("row 3"), (Rect{0, 3 * kRowHeight - 130, 200, kRowHeight}));
  tap({100, 5 * kRowHeight - 130 + 20});
  EXPECT_EQ(*tapped_, "row 5");
  tap({100, 1});  // the last row scrolled partly away
  EXPECT_EQ(*tapped_, "row 3");
}

// The same rows placed once and scrolled by 130: hit tests and accessibility tell them where they
// show, also when the list is one element that contains them.
TEST(ScrolledFrames, HitTestsAndAccessibilityTellTheRowsWhereTheyShow) {
  std::vector<View> rows;
  for (int i = 0; i < 60; ++i)
    rows.push_back(fillRect(Color::hex(0x0a84ff)).frame(200, kRowHeight).accessibilityLabel("row " + std::to_string(i)));
  const View list = vStack(std::move(rows), HorizontalAlignment::leading(), 0);
  const Rect shown{0, 5 * kRowHeight - 130, 200, kRowHeight};
  for (const bool contained : {false, true}) {
    SCOPED_TRACE(contained ? "contained" : "plain");
    View scrolled = scrollView(list, 130).frame(200, 200);
    if (contained) scrolled = scrolled.accessibilityElement(AccessibilityChildren::contain).accessibilityLabel("list");
    const RenderTree tree = RenderTree::layout(scrolled, {200, 200});
    const std::optional<HitResult> hit = tree.hitTest({100, shown.y + 20});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->label, "row 5");
    EXPECT_EQ(hit->frame, shown);
    platform::app::AccessibleElements elements = accessibilityElements(tree.rootNode());
    if (contained) {
      ASSERT_EQ(elements.size(), 1u);
      elements = elements.front().children;
    }
    ASSERT_EQ(elements.size(), 60u);
    EXPECT_EQ(elements[5].label, "row 5");
    EXPECT_EQ(elements[5].frame, shown);
  }
}

INSTANTIATE_TEST_SUITE_P(Lengths, ScrollStepTest, ::testing::Values(std::size_t{60}, std::size_t{600}));

}  // namespace
}  // namespace ui::scroll_step_test
