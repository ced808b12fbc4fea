// Containers written on the public layout protocol (the gallery's flow and reorderable list),
// views over identified data, and scroll views whose position is state.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ui/component.h"
#include "ui/gallery/flow_layout.h"
#include "ui/gallery/reorderable_list.h"
#include "ui/layout.h"
#include "ui/scroll.h"
#include "ui/shape_view.h"
#include "ui/tests/host_fixture.h"
#include "ui/text_view.h"

namespace ui {
namespace {

using testing::HostTest;
using testing::frameOf;
using testing::labelled;

View box(const std::string& label, Size s) {
  return fillRect(Color::hex(0x0a84ff)).frame(s.width, s.height).accessibilityLabel(label);
}

// ---- The flow layout

struct FlowCase {
  const char* name;
  std::optional<double> width;  // offered; absent asks for the ideal size
  std::vector<Size> chips;
  std::vector<Point> origins;
  Size size;
};

class FlowLayoutTest : public ::testing::TestWithParam<FlowCase> {};

TEST_P(FlowLayoutTest, ChipsRunLeftToRightAndWrapWhereTheNextWouldPassTheWidth) {
  const FlowCase& c = GetParam();
  std::vector<View> chips;
  for (std::size_t i = 0; i < c.chips.size(); ++i) chips.push_back(box("chip " + std::to_string(i), c.chips[i]));
  const View flow = layout(gallery::FlowLayout(10, 4), std::move(chips)).accessibilityLabel("flow");
  const Size host{c.width.value_or(1000), 300};
  const base::Json tree = RenderTree::layout(c.width ? flow.frame(*c.width, std::nullopt, Alignment::topLeading())
                                                             .frame(host.width, host.height, Alignment::topLeading())
                                                     : flow.fixedSize().frame(host.width, host.height, Alignment::topLeading()),
                                             host)
                              .dump();
  for (std::size_t i = 0; i < c.origins.size(); ++i) {
    const Rect f = frameOf(labelled(tree, "chip " + std::to_string(i)));
    EXPECT_EQ((Point{f.x, f.y}), c.origins[i]) << "chip " << i;
  }
  const Rect whole = frameOf(labelled(tree, "flow"));
  EXPECT_EQ(whole.size(), c.size);
}

INSTANTIATE_TEST_SUITE_P(
    Flow, FlowLayoutTest,
    ::testing::Values(
        FlowCase{"oneLine", 200, {{40, 20}, {50, 20}, {30, 20}}, {{0, 0}, {50, 0}, {110, 0}}, {140, 20}},
        // Lines are as tall as their tallest chip; a shorter one sits in its middle.
        FlowCase{"wraps", 120, {{40, 20}, {50, 30}, {30, 20}, {60, 10}}, {{0, 5}, {50, 0}, {0, 34}, {40, 39}}, {100, 54}},
        FlowCase{"exactlyFull", 100, {{45, 20}, {45, 20}, {10, 20}}, {{0, 0}, {55, 0}, {0, 24}}, {100, 44}},
        FlowCase{"widerThanTheLineAlone", 60, {{20, 10}, {90, 10}, {20, 10}}, {{0, 0}, {0, 14}, {0, 28}}, {90, 38}},
        FlowCase{"idealIsOneLine", std::nullopt, {{40, 20}, {50, 20}, {30, 20}, {60, 20}}, {{0, 0}, {50, 0}, {110, 0}, {150, 0}},
                 {210, 20}},
        FlowCase{"empty", 100, {}, {}, {0, 0}}),
    [](const auto& param) { return std::string(param.param.name); });

// ---- The reorderable list

struct ReorderCase {
  const char* name;
  std::size_t row;  // the row dragged
  double dy;        // how far
  std::vector<std::string> order;
};

class ReorderableListTest : public HostTest, public ::testing::WithParamInterface<ReorderCase> {
 protected:
  static constexpr double kRow = 30, kSpacing = 10, kPitch = kRow + kSpacing;
  static std::vector<gallery::ListItem> items() {
    return {{"a", "A", Color::hex(0x0a84ff)}, {"b", "B", Color::hex(0x30d158)},
            {"c", "C", Color::hex(0xff9f0a)}, {"d", "D", Color::hex(0xff375f)}};
  }
  double rowY(const std::string& title) { return frameOf(testing::textNode(dump(), title)).y; }
};

TEST_P(ReorderableListTest, TheDraggedRowFollowsThePointerOthersMakeRoomAndTheDropReorders) {
  const ReorderCase& c = GetParam();
  std::vector<std::string> told;
  show(gallery::reorderableList(items(), [&](const std::vector<std::string>& order) { told = order; }, kRow, kSpacing),
       {200, 4 * kPitch});
  const std::vector<double> before{rowY("A"), rowY("B"), rowY("C"), rowY("D")};
  const Point start{100, c.row * kPitch + kRow / 2};
  host().pointer({PointerPhase::down, start});
  for (int step = 1; step <= 4; ++step) {
    advance(1.0 / 60);
    host().pointer({PointerPhase::dragged, {start.x, start.y + c.dy * step / 4}});
  }
  settle();
  // Mid-drag the dragged row is where the pointer took it.
  const std::string dragged(1, static_cast<char>('A' + c.row));
  EXPECT_NEAR(rowY(dragged), before[c.row] + c.dy, 1e-6);
  host().pointer({PointerPhase::up, {start.x, start.y + c.dy}});
  settle();
  advance(2);  // the rows glide to their places
  EXPECT_EQ(told, c.order);
  for (std::size_t slot = 0; slot < c.order.size(); ++slot) {
    const std::string title(1, static_cast<char>(c.order[slot][0] - 'a' + 'A'));
    EXPECT_NEAR(rowY(title), before[slot], 1e-6) << title;
  }
}

INSTANTIATE_TEST_SUITE_P(Lists, ReorderableListTest,
                         ::testing::Values(ReorderCase{"downOne", 1, 50, {"a", "c", "b", "d"}},
                                           ReorderCase{"upOne", 1, -45, {"b", "a", "c", "d"}},
                                           ReorderCase{"pastTheEnd", 0, 500, {"b", "c", "d", "a"}},
                                           ReorderCase{"notFarEnough", 2, 15, {"a", "b", "c", "d"}}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(HostTest, RowsMakeRoomForTheRowDraggedOverThem) {
  show(gallery::reorderableList({{"a", "A", Color::hex(0)}, {"b", "B", Color::hex(0)}, {"c", "C", Color::hex(0)}},
                                {}, 30, 10),
       {200, 120});
  auto y = [this](const char* title) { return frameOf(testing::textNode(dump(), title)).y; };
  const double slot0 = y("A"), slot1 = y("B"), slot2 = y("C");
  host().pointer({PointerPhase::down, {100, 15}});
  host().pointer({PointerPhase::dragged, {100, 25}});
  host().pointer({PointerPhase::dragged, {100, 100}});  // A over C's slot
  settle();
  EXPECT_NEAR(y("A"), slot0 + 85, 1e-6);
  EXPECT_NEAR(y("B"), slot0, 1e-6);
  EXPECT_NEAR(y("C"), slot1, 1e-6);
  host().pointer({PointerPhase::dragged, {100, 60}});  // back over B's slot: C returns
  settle();
  EXPECT_NEAR(y("B"), slot0, 1e-6);
  EXPECT_NEAR(y("C"), slot2, 1e-6);
}

// ---- Identified data

TEST_F(HostTest, ViewsOverIdentifiedDataKeepTheirStateWhereverTheirElementMoves) {
  struct Item {
    int id;
    std::string name;
  };
  std::optional<State<std::vector<Item>>> items;
  std::vector<std::optional<State<int>>> counters(3);
  auto counter = [&](const Item& item) {
    return component("Counter", [&, item](Component& c) {
      State<int> count = c.state("count", 0);
      counters[static_cast<std::size_t>(item.id)] = count;
      return text(item.name + " " + std::to_string(*count));
    });
  };
  show(component("List", [&](Component& c) {
    items = c.state("items", std::vector<Item>{{0, "zero"}, {1, "one"}, {2, "two"}});
    return vStack(forEach(**items, counter), HorizontalAlignment::leading(), 0);
  }));
  counters[1]->set(5);
  counters[2]->set(7);
  settle();
  items->set({{2, "two"}, {0, "zero"}, {1, "one"}});
  settle();
  const base::Json tree = dump();
  EXPECT_LT(frameOf(testing::textNode(tree, "two 7")).y, frameOf(testing::textNode(tree, "zero 0")).y);
  EXPECT_LT(frameOf(testing::textNode(tree, "zero 0")).y, frameOf(testing::textNode(tree, "one 5")).y);
  // An element that leaves takes its state with it; one that comes starts afresh.
  items->set({{0, "zero"}, {2, "two"}});
  settle();
  items->set({{0, "zero"}, {2, "two"}, {1, "one"}});
  settle();
  EXPECT_TRUE(testing::textNode(dump(), "one 0").contains("frame"));
  EXPECT_TRUE(testing::textNode(dump(), "two 7").contains("frame"));
}

// ---- Scroll position as state

struct ScrollCase {
  const char* name;
  Axis axis;
  double set;                    // the position a program sets
  double shown;                  // the offset shown for it
  std::vector<double> gestures;  // deltas along the axis, each a gesture of its own
  double after;                  // the position they leave
};

class ScrollPositionTest : public HostTest, public ::testing::WithParamInterface<ScrollCase> {};

TEST_P(ScrollPositionTest, AProgramSetsThePositionAndGesturesMoveItWithinTheContent) {
  const ScrollCase& c = GetParam();
  std::optional<State<double>> position;
  // 300 points of content in a 100-point viewport: it scrolls at most 200.
  const bool across = c.axis == Axis::horizontal;
  show(component("Scroller",
                 [&](Component& comp) {
                   position = comp.state("position", 0.0);
                   View content = across ? box("content", {300, 50}) : box("content", {50, 300});
                   return scrollView(content, *position, c.axis).frame(100, 100);
                 }),
       {100, 100});
  position->set(c.set);
  settle();
  const Rect f = frame("content");
  EXPECT_EQ(across ? -f.x : -f.y, c.shown);
  for (double d : c.gestures) {
    const double dx = across ? d : 0, dy = across ? 0 : d;
    host().scroll({{50, 50}, 0, 0, ScrollPhase::began});
    host().scroll({{50, 50}, dx, dy, ScrollPhase::changed});
    host().scroll({{50, 50}, 0, 0, ScrollPhase::ended});
    settle();
  }
  EXPECT_EQ(**position, c.after);
}

INSTANTIATE_TEST_SUITE_P(Scroll, ScrollPositionTest,
                         ::testing::Values(ScrollCase{"verticalSet", Axis::vertical, 50, 50, {}, 50},
                                           ScrollCase{"verticalGestures", Axis::vertical, 0, 0, {-30, -40, 20}, 50},
                                           ScrollCase{"verticalClamped", Axis::vertical, 0, 0, {-500}, 200},
                                           // Set past the end, it shows the end and scrolls back from there.
                                           ScrollCase{"setPastTheEnd", Axis::vertical, 900, 200, {10}, 190},
                                           ScrollCase{"horizontalSet", Axis::horizontal, 120, 120, {}, 120},
                                           ScrollCase{"horizontalGestures", Axis::horizontal, 0, 0, {-70, 300}, 0}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(HostTest, AHorizontalScrollerInsideAVerticalOneTakesOnlySidewaysGestures) {
  std::optional<State<double>> outer, inner;
  show(component("Nested", [&](Component& c) {
         outer = c.state("outer", 0.0);
         inner = c.state("inner", 0.0);
         View strip = scrollView(box("strip", {400, 40}), *inner, Axis::horizontal).frame(100, 40);
         return scrollView(vStack({strip, box("below", {100, 300})}, {}, 0), *outer).frame(100, 100);
       }),
       {100, 100});
  const Point onStrip{50, 20};
  host().scroll({onStrip, 0, 0, ScrollPhase::began});
  host().scroll({onStrip, -25, 2, ScrollPhase::changed});
  host().scroll({onStrip, 0, 0, ScrollPhase::ended});
  settle();
  host().scroll({onStrip, 0, 0, ScrollPhase::began});
  host().scroll({onStrip, 1, -30, ScrollPhase::changed});
  host().scroll({onStrip, 0, 0, ScrollPhase::ended});
  settle();
  EXPECT_EQ(**inner, 25);
  EXPECT_EQ(**outer, 30);
}

}  // namespace
}  // namespace ui
