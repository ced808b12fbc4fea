// A view's own numbers moved by the host, completions on the virtual clock, matched geometry
// kept apart by namespaces, and state that keeps its type.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ui/component.h"
#include "ui/shape_view.h"
#include "ui/tests/host_fixture.h"

namespace ui::animation_values_test {
namespace {

using testing::HostTest;
using testing::frameOf;
using testing::ofKind;

// The values an animatable view shows now, and the width of the bar it built from the first.
struct Shown {
  std::vector<double> values;
  double barWidth;
};

Shown shownBy(const base::Json& dump, const std::string& kind) {
  const auto nodes = ofKind(dump, kind);
  if (nodes.size() != 1) return {{}, -1};
  const auto bars = ofKind(nodes[0], "frame");
  return {nodes[0]["values"].get<std::vector<double>>(), bars.empty() ? -1 : frameOf(bars[0]).width};
}

// ---- Custom animatable values

struct ValueCase {
  const char* name;
  Animation animation;
  std::vector<std::pair<double, double>> samples;  // seconds after the change, expected value
};

class AnimatableValueTest : public HostTest, public ::testing::WithParamInterface<ValueCase> {};

TEST_P(AnimatableValueTest, TheHostMovesTheNumberAndBuildsTheContentForIt) {
  std::optional<State<double>> value;
  show(component("Gauge", [&](Component& c) {
         value = c.state("value", 0.0);
         return animatableContent(**value, [](double v) { return fillRect(Color::hex(0x30d158)).frame(20 + v, 10); })
             .frame(200, 20, Alignment::leading());
       }),
       {200, 20});
  value->set(100, GetParam().animation);
  settle();
  double at = 0;
  for (const auto& [t, expected] : GetParam().samples) {
    advance(t - at);
    at = t;
    const Shown s = shownBy(dump(), "animatableContent");
    ASSERT_EQ(s.values.size(), 1u) << "t=" << t;
    EXPECT_NEAR(s.values[0], expected, 1e-6) << "t=" << t;
    EXPECT_NEAR(s.barWidth, 20 + expected, 1e-6) << "t=" << t;
  }
}

INSTANTIATE_TEST_SUITE_P(Values, AnimatableValueTest,
                         ::testing::Values(ValueCase{"linear", Animation::linear(1), {{0.25, 25}, {0.5, 50}, {1.1, 100}}},
                                           ValueCase{"delayed",
                                                     Animation::linear(1).delay(0.5),
                                                     {{0.25, 0}, {0.75, 25}, {1.25, 75}, {1.6, 100}}},
                                           ValueCase{"doubleSpeed", Animation::linear(1).speed(2), {{0.25, 50}, {0.6, 100}}}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(HostTest, AnimatableValuesChangedWithoutAnimationLandAtOnce) {
  std::optional<State<double>> value;
  show(component("Gauge", [&](Component& c) {
    value = c.state("value", 0.0);
    return animatableContent(std::vector<double>{**value, -**value}, [](std::span<const double> v) {
      return fillRect(Color::hex(0x30d158)).frame(20 + v[0], 10 - v[1] / 10);
    });
  }));
  value->set(40);
  settle();
  EXPECT_EQ(shownBy(dump(), "animatableContent").values, (std::vector<double>{40, -40}));
  EXPECT_FALSE(host().isAnimating());
}

// ---- Completions

TEST_F(HostTest, CompletionsRunWhenTheirChangeHasFinishedMoving) {
  std::optional<State<double>> x;
  std::vector<std::string> done;
  show(component("Mover", [&](Component& c) {
         x = c.state("x", 0.0);
         return fillRect(Color::hex(0x0a84ff)).frame(20, 20).offset(**x, 0).frame(200, 20, Alignment::leading());
       }),
       {200, 20});

  // Runs at the end of its animation, not before.
  x->set(100, Animation::linear(1), [&] { done.push_back("first"); });
  settle();
  advance(0.95);
  EXPECT_TRUE(done.empty());
  advance(0.1);
  EXPECT_EQ(done, (std::vector<std::string>{"first"}));

  // Taken over by a later change: the first completes then, the second at its own end.
  x->set(0, Animation::linear(1), [&] { done.push_back("second"); });
  settle();
  advance(0.5);
  x->set(80, Animation::linear(1), [&] { done.push_back("third"); });
  settle();
  advance(1.0 / 30);
  EXPECT_EQ(done, (std::vector<std::string>{"first", "second"}));
  advance(0.9);
  EXPECT_EQ(done.size(), 2u);
  advance(0.1);
  EXPECT_EQ(done, (std::vector<std::string>{"first", "second", "third"}));

  // A change that moves nothing completes after its rebuild.
  x->set(80, Animation::linear(1), [&] { done.push_back("still"); });
  settle();
  EXPECT_EQ(done.back(), "still");
  EXPECT_FALSE(host().isAnimating());
}

TEST_F(HostTest, ACompletionDoesNotWaitForAnimationsSwappedInBelow) {
  std::optional<State<bool>> on;
  std::vector<std::string> done;
  show(component("Two", [&](Component& c) {
         on = c.state("on", false);
         const double x = **on ? 100 : 0;
         return vStack({fillRect(Color::hex(0x0a84ff)).frame(20, 20).offset(x, 0),
                        // Moves on its own, slower animation whenever `on` changes.
                        fillRect(Color::hex(0xff375f)).frame(20, 20).offset(x, 0).animation(Animation::linear(3), **on)},
                       HorizontalAlignment::leading(), 0)
             .frame(200, 40, Alignment::leading());
       }),
       {200, 40});
  on->set(true, Animation::linear(1), [&] { done.push_back("done"); });
  settle();
  advance(1.1);
  EXPECT_EQ(done, (std::vector<std::string>{"done"}));
  EXPECT_TRUE(host().isAnimating());
}

// ---- Matched geometry in namespaces

// Rows built by one component, each moving its own badge from its leading to its trailing end
// under one key: in each row's namespace the badges stay apart; in the global one all rows'
// badges would be one view.
TEST_F(HostTest, MatchedGeometryKeysOfManyRowsStayInTheirOwnNamespaces) {
  constexpr int kRows = 40;
  std::optional<State<bool>> right;
  auto row = [&](int i) {
    return component("Row", [&, i](Component& c) {
             const Namespace space(c.id(), "badge");
             View badge = fillRect(Color::hex(0x5e5ce6)).frame(10, 10).accessibilityLabel("badge " + std::to_string(i))
                              .matchedGeometry("badge", space);
             View gap = fillRect(Color::hex(0xdddddd)).frame(10, 10).opacity(0);
             return hStack({**right ? gap : badge, spacer(), **right ? badge : gap}, VerticalAlignment::center(), 0)
                 .frame(200, 10);
           })
        .id("row " + std::to_string(i));
  };
  show(component("List", [&](Component& c) {
         right = c.state("right", false);
         std::vector<View> rows;
         for (int i = 0; i < kRows; ++i) rows.push_back(row(i));
         return vStack(std::move(rows), HorizontalAlignment::leading(), 0);
       }),
       {200, 10 * kRows});
  right->set(true, Animation::linear(1));
  settle();
  advance(0.5);
  for (int i = 0; i < kRows; ++i) {
    const Rect f = frame("badge " + std::to_string(i));
    EXPECT_NEAR(f.x, 95, 1e-6) << i;  // halfway from 0 to 190
    EXPECT_NEAR(f.y, 10.0 * i, 1e-6) << i;
  }
  EXPECT_NE(matchedId("badge", Namespace(1, "badge")), matchedId("badge", Namespace(2, "badge")));
  EXPECT_NE(matchedId("badge", Namespace(1, "badge")), matchedId("badge", Namespace(1, "icon")));
  EXPECT_NE(matchedId("badge", Namespace(1, "badge")), matchedId("badge"));
}

// ---- State keeps its type

inline const StateKey<double> kLevel{"level"};

TEST_F(HostTest, TypedStateKeysHoldTheirValueAcrossRebuilds) {
  std::optional<State<double>> level;
  show(component("Meter", [&](Component& c) {
    level = c.state(kLevel, 0.5);
    return fillRect(Color::hex(0x30d158)).frame(100 * **level, 10);
  }));
  level->set(0.75);
  settle();
  EXPECT_EQ(**level, 0.75);
}

#ifndef NDEBUG
using StateTypeDeathTest = HostTest;
TEST_F(StateTypeDeathTest, AskingForStateAsAnotherTypeStopsADebugBuild) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(show(component("Confused",
                              [](Component& c) {
                                c.state("value", 1.0);
                                c.state("value", std::string("one"));
                                return emptyView();
                              })),
               "the state \"value\" holds");
  EXPECT_DEATH(show(component("Watcher",
                              [](Component& c) {
                                c.onChange<int>("count", 1, [](const int&, const int&) {});
                                c.onChange<double>("count", 1.0, [](const double&, const double&) {});
                                return emptyView();
                              })),
               "the watched value \"count\" holds");
}
#endif

}  // namespace
}  // namespace ui::animation_values_test
