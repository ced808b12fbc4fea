// A view host moves from one tree to the next in proportion to what changed: a rebuild looks at
// the branches placed anew, not at the whole tree, and a frame of an animation makes its own
// only the ways to what moves, even while a pulse somewhere runs forever. Counted, not timed:
// the host counts the views it walks, compares and presents. And what it shows stays what a
// walk of the whole trees showed: views that move between parents, removals that play, pulses
// that go with their branch, keyed animations in branches left alone.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/component.h"
#include "ui/internal/node.h"
#include "ui/shape_view.h"
#include "ui/stepped_timeline.h"
#include "ui/tests/host_fixture.h"
#include "ui/text_view.h"

namespace ui::host_proportion_test {
namespace {

constexpr Size kSize{400, 2400};
const Animation kBreath = Animation::easeInOut(0.75).repeatForever();

std::string rowName(int section, int row) { return std::to_string(section) + "." + std::to_string(row); }

// Ten sections of ten rows, each row a component of about ten views, so a thousand in all. A row
// shows its count as a bar whose width moves whenever the count changes (a keyed animation), and
// a mark that breathes forever while the row pulses; row 3.3 can also show a tick that steps
// right every tenth of a second. A row can show a badge over it, which moves nothing else when it
// comes or goes. A section can leave one of its rows out.
struct Board {
  bool ticks = false;
  std::map<std::string, State<int>> counts;
  std::map<std::string, State<bool>> pulsing, badges;
  std::map<int, State<int>> leftOut;  // by section: the row it leaves out, -1 for none

  View row(const std::string& name) {
    return component("Row", [this, name](Component& c) {
      const State<int> count = c.state("count", 0);
      const State<bool> pulse = c.state("pulsing", false);
      const State<bool> badge = c.state("badge", false);
      counts.insert_or_assign(name, count);
      pulsing.insert_or_assign(name, pulse);
      badges.insert_or_assign(name, badge);
      const View bar = fillRect(Color::rgb(0.2, 0.4, 0.8))
                           .frame(10 + 10 * *count, 6)
                           .accessibilityLabel("bar " + name)
                           .animation(Animation::linear(1), *count);
      const View mark = fill(Shape::circle(), Color::rgb(0.9, 0.3, 0.1))
                            .frame(8, 8)
                            .opacity(*pulse ? 1 : 0.3)
                            .animation(kBreath, *pulse)
                            .accessibilityLabel("mark " + name);
      std::vector<View> views{text(name).font(Font::system(11)), spacer(4), bar, mark};
      if (ticks && name == "3.3") {
        const platform::MonoTime start = *c.state("start", platform::monotonicNow());
        views.push_back(steppedTimeline(start, platform::seconds(0.1), [](platform::Duration elapsed) {
          return fillRect(Color::black())
              .frame(2, 8)
              .accessibilityLabel("tick")
              .offset(std::floor(platform::toSeconds(elapsed) * 10 + 0.5), 0)
              .frame(40, 8, Alignment::leading());
        }));
      }
      return hStack(std::move(views), VerticalAlignment::center(), 4)
          .padding(2)
          .background(fill(Shape::roundedRectangle(3), Color::rgb(0.9, 0.9, 0.9)))
          .overlay(zStack(*badge ? std::vector<View>{fillRect(Color::clear()).frame(6, 6),
                                                     fill(Shape::circle(), Color::rgb(1, 0, 0))
                                                         .frame(6, 6)
                                                         .accessibilityLabel("badge " + name)}
                                 : std::vector<View>{fillRect(Color::clear()).frame(6, 6)}),
                   Alignment::topTrailing())
          .accessibilityLabel("row " + name);
    });
  }

  View section(int s) {
    return component("Section", [this, s](Component& c) {
      const State<int> out = c.state("leftOut", -1);
      leftOut.insert_or_assign(s, out);
      std::vector<View> rows;
      for (int r = 0; r < 10; ++r)
        if (r != *out) rows.push_back(row(rowName(s, r)).id(std::to_string(r)));
      return vStack(std::move(rows), HorizontalAlignment::leading(), 1);
    });
  }

  View root() {
    return component("Root", [this](Component&) {
      std::vector<View> sections;
      for (int s = 0; s < 10; ++s) sections.push_back(section(s));
      // From the top corner: a row that comes or goes moves only the rows below it.
      return vStack(std::move(sections), HorizontalAlignment::leading(), 2)
          .frame(kSize.width, kSize.height, Alignment::topLeading());
    });
  }
};

int viewsIn(const RenderNode& n) {
  int count = 1;
  for (const RenderNode& c : n.children) count += viewsIn(c);
  return count;
}

// The views from the root down to the first that `match` picks out, that view included; 0 for none.
int depthOf(const RenderNode& n, const std::function<bool(const RenderNode&)>& match) {
  if (match(n)) return 1;
  for (const RenderNode& c : n.children)
    if (const int below = depthOf(c, match)) return below + 1;
  return 0;
}

class HostProportion : public testing::HostTest {
 protected:
  Board board;
  std::shared_ptr<const RenderNode> shown;

  // The board with row 0.0's mark breathing.
  void showPulsingBoard() {
    show(board.root(), kSize);
    host().setOnPresented([this](std::shared_ptr<const RenderNode> t) { shown = std::move(t); });
    board.pulsing.at("0.0").set(true);
    settle();
    advance(0.2);
    ASSERT_TRUE(host().isAnimating());
  }

  double width(const std::string& label) const { return frame(label).width; }
};

// A change in one row of a thousand views, while a pulse runs forever in another: the rebuild
// walks the row's way and what was placed anew in it, and compares those alone, with the change
// made at once, with an animation, or with one of the row's own keyed animations.
TEST_F(HostProportion, AChangeInOneRowWalksOnlyWhatWasPlacedAnew) {
  showPulsingBoard();
  const int views = viewsIn(*shown);
  ASSERT_GE(views, 1000);
  struct Case {
    const char* name;
    std::function<void()> change;
  };
  const std::vector<Case> cases = {
      {"at once", [&] { board.counts.at("7.3").set(1); }},
      {"animated", [&] { board.counts.at("2.5").set(1, Animation::easeOut(0.3)); }},
      {"keyed", [&] { board.counts.at("7.3").set(2); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.change();
    settle();
    const ViewHost::MotionStats stats = host().lastMotionStats();
    EXPECT_FALSE(stats.indexedWhole);
    EXPECT_GT(stats.viewsCompared, 0);
    // The row is a dozen views, ten levels down: a few dozen, of a thousand.
    EXPECT_LE(stats.viewsCompared, 40);
    EXPECT_LE(stats.viewsWalked, 60);
    EXPECT_TRUE(host().isAnimating()) << "the pulse goes on";
    advance(1);
  }
  EXPECT_EQ(width("bar 7.3"), 30);
  EXPECT_EQ(width("bar 2.5"), 20);
}

// A frame of the pulse alone makes its own the views on the pulse's way and no other; so does
// each frame after a rebuild elsewhere.
TEST_F(HostProportion, AFrameOfThePulseMakesOnlyItsWayItsOwn) {
  showPulsingBoard();
  const auto isMark = [](const RenderNode& n) { return std::string(n.node->kind()) == "opacity"; };
  const int way = depthOf(*shown, isMark);
  ASSERT_GT(way, 5);
  advance(1.0 / 60);
  EXPECT_EQ(host().lastMotionStats().viewsPresented, way);
  board.leftOut.at(9).set(9);  // at once: nothing else moves
  settle();
  advance(1.0 / 60);
  EXPECT_EQ(host().lastMotionStats().viewsPresented, way);
  advance(1.0 / 60);
  EXPECT_EQ(host().lastMotionStats().viewsPresented, way);
}

// What must not change while the rebuild walks only what changed, in a board with a pulse that
// runs forever.
bool showsIn(const base::Json& dump, const std::string& label) { return testing::labelled(dump, label).contains("frame"); }
double opacityIn(const base::Json& dump, const std::string& label) {
  const base::Json n = testing::labelled(dump, label);
  return n.contains("opacity") ? n["opacity"].get<double>() : 1;
}

struct KeptBehaviour {
  std::string name;
  std::function<void(Board&)> before, change;
  // What the dump shows half a second after the change, and a second and a half after it.
  std::function<void(const base::Json&)> halfway, after;
  bool movingAfter = true;
};

class KeptBehaviours : public HostProportion, public ::testing::WithParamInterface<KeptBehaviour> {};

TEST_P(KeptBehaviours, AsAWalkOfTheWholeTreesShowed) {
  const KeptBehaviour& c = GetParam();
  showPulsingBoard();
  if (c.before) {
    c.before(board);
    settle();
  }
  c.change(board);
  settle();
  EXPECT_FALSE(host().lastMotionStats().indexedWhole);
  advance(0.5);
  if (c.halfway) c.halfway(dump());
  advance(1);
  if (c.after) c.after(dump());
  EXPECT_EQ(host().isAnimating(), c.movingAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Board, KeptBehaviours,
    ::testing::Values(
        KeptBehaviour{"aRowRemovedInAnAnimationPlaysItsRemoval", nullptr,
                      [](Board& b) { b.leftOut.at(4).set(4, Animation::linear(1)); },
                      [](const base::Json& d) {
                        ASSERT_TRUE(showsIn(d, "row 4.4")) << "still on its way out";
                        EXPECT_NEAR(opacityIn(d, "row 4.4"), 0.5, 1e-6);
                      },
                      [](const base::Json& d) { EXPECT_FALSE(showsIn(d, "row 4.4")); }},
        KeptBehaviour{"aBadgeRemovedInAnAnimationWhileNothingElseMovesPlaysItsRemoval",
                      [](Board& b) { b.badges.at("2.2").set(true); },
                      [](Board& b) { b.badges.at("2.2").set(false, Animation::linear(1)); },
                      [](const base::Json& d) {
                        ASSERT_TRUE(showsIn(d, "badge 2.2")) << "still on its way out";
                        EXPECT_NEAR(opacityIn(d, "badge 2.2"), 0.5, 1e-6);
                      },
                      [](const base::Json& d) { EXPECT_FALSE(showsIn(d, "badge 2.2")); }},
        KeptBehaviour{"aRowRemovedAtOnceIsGone", nullptr, [](Board& b) { b.leftOut.at(4).set(4); },
                      [](const base::Json& d) { EXPECT_FALSE(showsIn(d, "row 4.4")); }, nullptr},
        KeptBehaviour{"aRowInsertedInAnAnimationPlaysItsInsertion", [](Board& b) { b.leftOut.at(6).set(6); },
                      [](Board& b) { b.leftOut.at(6).set(-1, Animation::linear(1)); },
                      [](const base::Json& d) { EXPECT_NEAR(opacityIn(d, "row 6.6"), 0.5, 1e-6); },
                      [](const base::Json& d) { EXPECT_EQ(opacityIn(d, "row 6.6"), 1); }},
        KeptBehaviour{"thePulseGoesWithItsRowRemovedAtOnce", nullptr, [](Board& b) { b.leftOut.at(0).set(0); },
                      [](const base::Json& d) { EXPECT_FALSE(showsIn(d, "mark 0.0")); }, nullptr, false},
        KeptBehaviour{"thePulseGoesWithItsRowRemovedInAnAnimation", nullptr,
                      [](Board& b) { b.leftOut.at(0).set(0, Animation::linear(1)); },
                      [](const base::Json& d) { EXPECT_TRUE(showsIn(d, "row 0.0")); },
                      [](const base::Json& d) { EXPECT_FALSE(showsIn(d, "row 0.0")); }, false}),
    [](const auto& p) { return p.param.name; });

// A keyed animation in a row that rebuild after rebuild kept as it was placed still sees its key
// change when the row is built again later, and a stepped timeline in a row kept so still steps.
TEST_F(HostProportion, RulesInBranchesLeftAloneKeepWatchingTheirKeys) {
  board.ticks = true;
  showPulsingBoard();
  const double tick = frame("tick").x;
  for (const char* other : {"7.3", "1.1", "8.8"}) {
    board.counts.at(other).set(1);
    settle();
    ASSERT_FALSE(host().lastMotionStats().indexedWhole);
  }
  advance(0.1);
  EXPECT_EQ(frame("tick").x, tick + 1) << "the timeline steps on";
  board.counts.at("5.5").set(2);  // the bar's own animation, keyed on the count, moves it
  settle();
  advance(0.5);
  EXPECT_NEAR(width("bar 5.5"), 20, 1e-6);
  advance(1);
  EXPECT_EQ(width("bar 5.5"), 30);
}

// Views that move between two parents (matched geometry) cannot be paired side by side: the
// rebuild indexes the whole trees and the view moves from its old place to the new one.
TEST_F(HostProportion, AViewMovingBetweenTwoParentsStillMoves) {
  std::optional<State<bool>> left;
  show(component("Sides", [&](Component& c) {
    left = c.state("left", true);
    const View dot = fill(Shape::rectangle(), Color::black()).frame(20, 20).accessibilityLabel("dot").matchedGeometry("dot");
    const auto column = [&](bool holds, double x) {
      return vStack({holds ? dot : emptyView(), fillRect(Color::white(1)).frame(20, 20)}).offset(x, 0);
    };
    return zStack({column(**left, 0), column(!**left, 100)}, Alignment::topLeading()).frame(200, 100, Alignment::topLeading());
  }));
  EXPECT_EQ(frame("dot").x, 0);
  left->set(false, Animation::linear(1));
  settle();
  EXPECT_TRUE(host().lastMotionStats().indexedWhole);
  advance(0.5);
  EXPECT_NEAR(frame("dot").x, 50, 1e-6);
  advance(0.6);
  EXPECT_EQ(frame("dot").x, 100);
  left->set(true, Animation::linear(1));
  settle();
  advance(0.25);
  EXPECT_NEAR(frame("dot").x, 75, 1e-6) << "and back";
}

}  // namespace
}  // namespace ui::host_proportion_test
