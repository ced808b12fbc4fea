// Input reaches the view it is meant for, and no other, through scales and rotations.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/observable.h"
#include "ui/shape_view.h"
#include "ui/tests/host_fixture.h"
#include "ui/text_view.h"

namespace ui {
namespace {

using testing::HostTest;
using Log = std::vector<std::string>;

std::string at(Point p) { return "(" + std::to_string(int(std::lround(p.x))) + "," + std::to_string(int(std::lround(p.y))) + ")"; }

// Two 40-point pads side by side, each logging what reaches it; the pair is scaled by 2 about
// its top-left corner and then turned a quarter about the centre of a 200 × 200 host.
class InputTest : public HostTest {
 protected:
  Log log;

  View pad(const std::string& name) {
    return fill(Shape::rectangle(), Color::hex(0x30d158))
        .frame(40, 40)
        .onTap([this, name](Point p) { log.push_back(name + " tap " + at(p)); })
        .onHover([this, name](bool in) { log.push_back(name + (in ? " enter" : " exit")); })
        .gesture({.minimumDistance = 5,
                  .onChanged = [this, name](const DragValue& v) { log.push_back(name + " drag " + at(v.location)); },
                  .onEnded = [this, name](const DragValue& v) { log.push_back(name + " end " + at(v.location)); }})
        .onScroll([this, name](const ScrollEvent& e, Point) {
          log.push_back(name + " scroll " + std::to_string(int(e.dx)) + " " + std::to_string(int(e.phase)) + "/" +
                        std::to_string(int(e.momentumPhase)));
        })
        .onDrop({.entered = [this, name] { log.push_back(name + " drop-enter"); },
                 .updated = {},
                 .exited = [this, name] { log.push_back(name + " drop-exit"); },
                 .perform = [this, name](const std::string& text, Point) {
                   log.push_back(name + " dropped " + text);
                   return true;
                 }});
  }

  void SetUp() override {
    // The pair spans (0,0)-(80,40) before the transforms; scaled it is (0,0)-(160,80), and the
    // quarter turn about (100,100) takes a point (x, y) to (200 - y, x).
    show(hStack({pad("left"), pad("right")}, VerticalAlignment::center(), 0)
             .scaleEffect(2, UnitPoint::topLeading())
             .frame(200, 200, Alignment::topLeading())
             .rotationEffect(90),
         {200, 200});
  }
  // Where a point of the unturned, unscaled pair is on screen.
  static Point screen(double x, double y) { return {200 - 2 * y, 2 * x}; }
};

TEST_F(InputTest, TapGoesToTheViewUnderThePointInItsOwnSpace) {
  host().pointer({PointerPhase::down, screen(10, 30)});
  host().pointer({PointerPhase::up, screen(10, 30)});
  host().pointer({PointerPhase::down, screen(70, 5)});
  host().pointer({PointerPhase::up, screen(70, 5)});
  host().pointer({PointerPhase::down, screen(100, 5)});  // outside both
  host().pointer({PointerPhase::up, screen(100, 5)});
  EXPECT_EQ(log, (Log{"left tap (10,30)", "right tap (30,5)"}));
}

TEST_F(InputTest, ReleaseOutsideThePressedViewIsNoTap) {
  host().pointer({PointerPhase::down, screen(10, 10)});
  host().pointer({PointerPhase::up, screen(100, 10)});
  for (const auto& l : log) EXPECT_EQ(l.find("tap"), std::string::npos) << l;
}

TEST_F(InputTest, HoverEntersAndExitsAsThePointerCrosses) {
  for (double x : {10.0, 30.0, 50.0, 100.0}) host().pointer({PointerPhase::moved, screen(x, 20)});
  EXPECT_EQ(log, (Log{"left enter", "left exit", "right enter", "right exit"}));
}

TEST_F(InputTest, DragStaysWithTheViewItStartedOnAndEndsWhereReleased) {
  host().pointer({PointerPhase::down, screen(10, 20)});
  host().pointer({PointerPhase::dragged, screen(12, 20)});  // within the minimum distance
  host().pointer({PointerPhase::dragged, screen(30, 20)});
  host().pointer({PointerPhase::dragged, screen(60, 20)});  // over the other pad
  host().pointer({PointerPhase::up, screen(60, 20)});
  EXPECT_EQ(log, (Log{"left drag (30,20)", "left drag (60,20)", "left end (60,20)"}));
}

TEST_F(HostTest, CursorIsTheInnermostOneAskedForUnderThePointer) {
  using platform::cursor::StandardCursor;
  show(hStack({fillRect(Color::hex(0xdddddd)).frame(50, 50).cursor(StandardCursor::pointingHand),
               fillRect(Color::hex(0xdddddd)).frame(50, 50)},
              VerticalAlignment::center(), 0)
           .cursor(StandardCursor::resizeLeftRight)
           .frame(200, 50, Alignment::leading()),
       {200, 50});
  EXPECT_EQ(host().cursorAt({25, 25}), StandardCursor::pointingHand);
  EXPECT_EQ(host().cursorAt({75, 25}), StandardCursor::resizeLeftRight);
  EXPECT_EQ(host().cursorAt({150, 25}), std::nullopt);
}

TEST_F(InputTest, ScrollPhasesReachTheViewUnderThePointer) {
  const Point p = screen(60, 20);
  host().scroll({p, -3, 0, ScrollPhase::began, ScrollPhase::none});
  host().scroll({p, -8, 0, ScrollPhase::changed, ScrollPhase::none});
  host().scroll({p, 0, 0, ScrollPhase::ended, ScrollPhase::none});
  host().scroll({p, -2, 0, ScrollPhase::none, ScrollPhase::began});
  host().scroll({p, 0, 0, ScrollPhase::none, ScrollPhase::ended});
  EXPECT_EQ(log, (Log{"right scroll -3 2/0", "right scroll -8 3/0", "right scroll 0 4/0", "right scroll -2 0/2",
                      "right scroll 0 0/4"}));
}

TEST_F(InputTest, DropsEnterMoveAcrossAndLandOnOneTarget) {
  EXPECT_TRUE(host().drop({DropPhase::updated, screen(10, 10), "hi"}));
  host().drop({DropPhase::updated, screen(60, 10), "hi"});
  EXPECT_TRUE(host().drop({DropPhase::perform, screen(60, 10), "hi"}));
  EXPECT_FALSE(host().drop({DropPhase::perform, screen(100, 10), "hi"}));
  EXPECT_EQ(log, (Log{"left drop-enter", "left drop-exit", "right drop-enter", "right dropped hi"}));
}

// A source of dragged text above two drop targets: the press carries the text once it has
// moved far enough, over the targets it passes, to the one it is released on; a release
// elsewhere drops nothing and Escape cancels. The source's own tap and gesture never run once it
// carries, and a press that stays short of the distance is a tap.
TEST_F(HostTest, DraggedTextCrossesTheTargetsAndLandsWhereReleasedUnlessCancelled) {
  Log log;
  auto target = [&log](const std::string& name) {
    return fill(Shape::rectangle(), Color::hex(0x30d158))
        .frame(100, 40)
        .onDrop({.entered = [&log, name] { log.push_back(name + " enter"); },
                 .updated = {},
                 .exited = [&log, name] { log.push_back(name + " exit"); },
                 .perform = [&log, name](const std::string& text, Point) {
                   log.push_back(name + " dropped " + text);
                   return true;
                 }});
  };
  View source = fill(Shape::rectangle(), Color::hex(0xff9f0a))
                    .frame(100, 40)
                    .onTap([&log] { log.push_back("source tap"); })
                    .gesture({.minimumDistance = 10, .onChanged = [&log](const DragValue&) { log.push_back("source gesture"); }})
                    .onDrag([&log] {
                      log.push_back("source lifted");
                      return std::string("row");
                    });
  // The source spans y 0-40, A 40-80, B 80-120; below 120 lies nothing.
  show(vStack({source, target("A"), target("B")}, HorizontalAlignment::center(), 0).frame(100, 200, Alignment::top()),
       {100, 200});
  struct Case {
    const char* name;
    std::vector<double> path;  // y of each drag after the press at y 20, x 50 throughout
    bool escape;               // Escape after the drags, before the release
    Log expected;
    bool draggingAfter;        // still carrying before the release
  };
  const Case cases[] = {
      {"dropped on B after crossing A", {40 + 3, 60, 100}, false,
       {"source lifted", "A enter", "A exit", "B enter", "B dropped row"}, true},
      {"dropped on the source itself", {25}, false, {"source lifted"}, true},
      {"released where no target is", {60, 150}, false, {"source lifted", "A enter", "A exit"}, true},
      {"cancelled by Escape over A", {60}, true, {"source lifted", "A enter", "A exit"}, false},
      {"moved less than the distance", {22}, false, {"source tap"}, false},
  };
  for (const Case& c : cases) {
    log.clear();
    host().pointer({PointerPhase::down, {50, 20}});
    for (const double y : c.path) host().pointer({PointerPhase::dragged, {50, y}});
    if (c.escape) {
      EXPECT_TRUE(host().key(Key::escape)) << c.name;
    }
    EXPECT_EQ(host().isDraggingItem(), c.draggingAfter) << c.name;
    host().pointer({PointerPhase::up, {50, c.path.back()}});
    EXPECT_FALSE(host().isDraggingItem()) << c.name;
    EXPECT_EQ(log, c.expected) << c.name;
  }
  EXPECT_FALSE(host().key(Key::escape));  // no drag: the key is nobody's
}

// A drag resting over the targets finds the one under it again when they move beneath it, as
// rows reordered under a held drag do.
TEST_F(HostTest, ARestingDragEntersTheTargetThatMovesUnderIt) {
  Log log;
  auto target = [&log](const std::string& name) {
    return fill(Shape::rectangle(), Color::hex(0x30d158))
        .frame(100, 40)
        .onDrop({.entered = [&log, name] { log.push_back(name + " enter"); },
                 .updated = {},
                 .exited = [&log, name] { log.push_back(name + " exit"); },
                 .perform = {}})
        .id(name);
  };
  ui::Signal<> changed;
  ui::Published<bool> swapped{false, changed};
  show(component("List",
                 [&](Component& c) {
                   c.observe(swapped);
                   View source = fill(Shape::rectangle(), Color::hex(0xff9f0a)).frame(100, 40).onDrag([] {
                     return std::string("row");
                   });
                   return vStack({source, swapped.get() ? target("B") : target("A"), swapped.get() ? target("A") : target("B")},
                                 HorizontalAlignment::center(), 0);
                 }),
       {100, 120});
  host().pointer({PointerPhase::down, {50, 20}});
  host().pointer({PointerPhase::dragged, {50, 60}});
  EXPECT_EQ(log, (Log{"A enter"}));
  swapped.set(true);
  settle();
  EXPECT_EQ(log, (Log{"A enter", "A exit", "B enter"}));
  host().key(Key::escape);
}

TEST_F(HostTest, ButtonShowsItsPressAndActsOnReleaseUnlessDisabled) {
  int taps = 0;
  auto label = [](const std::string& name) {
    return [name](bool pressed) { return text(name + (pressed ? " down" : " up")).frame(80, 30); };
  };
  show(vStack({button([&] { ++taps; }, label("go")), button([&] { ++taps; }, label("off"), true)}, {}, 0),
       {80, 60});
  host().pointer({PointerPhase::down, {40, 15}});
  settle();
  EXPECT_TRUE(testing::textNode(dump(), "go down").contains("frame"));
  host().pointer({PointerPhase::up, {40, 15}});
  settle();
  EXPECT_TRUE(testing::textNode(dump(), "go up").contains("frame"));
  host().pointer({PointerPhase::down, {40, 45}});
  host().pointer({PointerPhase::up, {40, 45}});
  settle();
  EXPECT_EQ(taps, 1);
  EXPECT_TRUE(testing::textNode(dump(), "off up").contains("frame"));
}

TEST_F(HostTest, KeysGoToTheFirstViewThatUsesThem) {
  Log log;
  show(vStack({text("a").onKey([&](Key k) {
                 log.push_back("a");
                 return k == Key::escape;
               }),
               text("b").onKey([&](Key) {
                 log.push_back("b");
                 return true;
               })}));
  EXPECT_TRUE(host().key(Key::returnKey));
  EXPECT_TRUE(host().key(Key::escape));
  EXPECT_EQ(log, (Log{"a", "b", "a"}));
}

}  // namespace
}  // namespace ui

namespace ui {
namespace {

TEST_F(HostTest, ContextMenusAndAccessibilityActionsComeFromTheirViews) {
  std::vector<std::string> log;
  auto row = [&](const std::string& name, double y) {
    return fillRect(Color::hex(0xeeeeee))
        .frame(100, 20)
        .contextMenu({{"Move up", [&log, name] { log.push_back(name + " up"); }}})
        .accessibilityAction("moveUp", [&log, name] { log.push_back(name + " a11y up"); })
        .accessibilityLabel(name)
        .offset(0, y);
  };
  show(zStack({row("one", 0), row("two", 40)}, Alignment::topLeading()).frame(100, 60, Alignment::topLeading()),
       {100, 60});
  const auto menu = host().contextMenu({50, 50});
  ASSERT_EQ(menu.size(), 1u);
  EXPECT_EQ(menu[0].title, "Move up");
  menu[0].action();
  EXPECT_TRUE(host().contextMenu({50, 30}).empty());
  const auto actions = host().accessibilityActions("one");
  ASSERT_EQ(actions.size(), 1u);
  actions[0].action();
  EXPECT_EQ(log, (std::vector<std::string>{"two up", "one a11y up"}));
}

}  // namespace
}  // namespace ui
