// Layout through the render-tree dump: where each labelled view ends up.

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ui/gallery/gallery.h"
#include "ui/render.h"
#include "ui/shape_view.h"
#include "ui/text_view.h"
#include "ui/tests/dump_queries.h"
#include "ui/view.h"

namespace ui {
namespace {

using testing::frameOf;
using testing::labelled;

View box(double w, double h, const std::string& label) {
  return fillRect(Color::hex(0x3366cc)).frame(w, h).accessibilityLabel(label);
}

struct FrameCase {
  std::string name;
  std::function<View()> build;
  Size canvas;
  std::vector<std::pair<std::string, Rect>> expected;
};

void PrintTo(const FrameCase& c, std::ostream* os) { *os << c.name; }

class FrameLayout : public ::testing::TestWithParam<FrameCase> {};

TEST_P(FrameLayout, PlacesEveryLabelledViewWhereExpected) {
  const FrameCase& c = GetParam();
  const base::Json dump = dumpRenderTree(c.build(), c.canvas);
  for (const auto& [label, rect] : c.expected) {
    const Rect got = frameOf(labelled(dump, label));
    EXPECT_NEAR(got.x, rect.x, 0.01) << label << " " << got;
    EXPECT_NEAR(got.y, rect.y, 0.01) << label << " " << got;
    EXPECT_NEAR(got.width, rect.width, 0.01) << label << " " << got;
    EXPECT_NEAR(got.height, rect.height, 0.01) << label << " " << got;
  }
}

FlexibleFrame flex(std::optional<double> minW, std::optional<double> maxW, Alignment a = Alignment::center()) {
  FlexibleFrame f;
  f.minWidth = minW;
  f.maxWidth = maxW;
  f.alignment = a;
  return f;
}

const HorizontalAlignment kMark = HorizontalAlignment::custom("mark");

INSTANTIATE_TEST_SUITE_P(
    Stacks, FrameLayout,
    ::testing::Values(
        FrameCase{"spacer pushes siblings to the ends",
                  [] { return hStack({box(50, 20, "a"), spacer(), box(30, 20, "b")}); },
                  {200, 100},
                  {{"a", {0, 40, 50, 20}}, {"b", {170, 40, 30, 20}}}},
        FrameCase{"vertical stack with spacing aligns leading and is centred",
                  [] { return vStack({box(50, 20, "a"), box(30, 10, "b")}, HorizontalAlignment::leading(), 10); },
                  {200, 100},
                  {{"a", {75, 30, 50, 20}}, {"b", {75, 60, 30, 10}}}},
        FrameCase{"horizontal stack aligns bottoms",
                  [] { return hStack({box(10, 40, "a"), box(10, 10, "b")}, VerticalAlignment::bottom(), 0); },
                  {100, 100},
                  {{"a", {40, 30, 10, 40}}, {"b", {50, 60, 10, 10}}}},
        FrameCase{"spacer keeps its minimum length when space runs out",
                  [] {
                    return hStack({box(100, 10, "a"), spacer(30).accessibilityLabel("gap"), box(100, 10, "b")});
                  },
                  {200, 100},
                  {{"a", {-23, 45, 100, 10}}, {"gap", {85, 50, 30, 0}}, {"b", {123, 45, 100, 10}}}},
        FrameCase{"depth stack aligns top trailing",
                  [] { return zStack({box(60, 40, "big"), box(10, 10, "small")}, Alignment::topTrailing()); },
                  {100, 100},
                  {{"big", {20, 30, 60, 40}}, {"small", {70, 30, 10, 10}}}},
        FrameCase{"custom alignment guide lines up marks",
                  [] {
                    return vStack({box(50, 10, "a").alignmentGuide(kMark, [](Size) { return 10.0; }),
                                   box(30, 10, "b").alignmentGuide(kMark, [](Size) { return 30.0; })},
                                  kMark, 0);
                  },
                  {100, 100},
                  {{"a", {35, 40, 50, 10}}, {"b", {15, 50, 30, 10}}}}));

INSTANTIATE_TEST_SUITE_P(
    Frames, FrameLayout,
    ::testing::Values(
        FrameCase{"infinite maximum width takes the offer, child aligned leading",
                  [] { return box(50, 20, "a").frame(flex(std::nullopt, kInfinity, Alignment::leading())); },
                  {200, 100},
                  {{"a", {0, 40, 50, 20}}}},
        FrameCase{"minimum width hugs no tighter than the minimum",
                  [] { return box(50, 20, "a").frame(flex(100, std::nullopt)).accessibilityLabel("frame"); },
                  {200, 100},
                  {{"frame", {50, 40, 100, 20}}, {"a", {75, 40, 50, 20}}}},
        FrameCase{"maximum width caps a greedy child",
                  [] { return fillRect(Color::black()).accessibilityLabel("a").frame(flex(std::nullopt, 80)); },
                  {200, 100},
                  {{"a", {60, 0, 80, 100}}}},
        FrameCase{"fixed frame places its child bottom trailing",
                  [] { return box(10, 10, "a").frame(40, 40, Alignment::bottomTrailing()); },
                  {100, 100},
                  {{"a", {60, 60, 10, 10}}}},
        FrameCase{"padding per edge",
                  [] { return box(50, 20, "a").padding(EdgeInsets{5, 10, 15, 20}).accessibilityLabel("pad"); },
                  {200, 100},
                  {{"pad", {60, 30, 80, 40}}, {"a", {70, 35, 50, 20}}}},
        FrameCase{"overlay aligned top trailing, background below",
                  [] {
                    return box(100, 50, "base")
                        .overlay(box(10, 10, "badge"), Alignment::topTrailing())
                        .background(box(20, 20, "under"), Alignment::bottomLeading());
                  },
                  {200, 100},
                  {{"base", {50, 25, 100, 50}}, {"badge", {140, 25, 10, 10}}, {"under", {50, 55, 20, 20}}}},
        FrameCase{"offset moves the view, not its neighbours",
                  [] { return hStack({box(20, 20, "a").offset(10, 5), box(20, 20, "b")}, {}, 0); },
                  {100, 100},
                  {{"a", {40, 45, 20, 20}}, {"b", {50, 40, 20, 20}}}},
        FrameCase{"position centres the view on a point of the offered space",
                  [] { return box(50, 20, "a").position(20, 30); },
                  {200, 100},
                  {{"a", {-5, 20, 50, 20}}}},
        FrameCase{"layout priority is offered space first",
                  [] {
                    return hStack({fillRect(Color::black()).frame(flex(20, 150)).accessibilityLabel("low"),
                                   fillRect(Color::black()).frame(flex(20, 150)).accessibilityLabel("high").layoutPriority(1)},
                                  {}, 0);
                  },
                  {200, 100},
                  {{"low", {0, 0, 50, 100}}, {"high", {50, 0, 150, 100}}}},
        FrameCase{"equal priorities share evenly",
                  [] {
                    return hStack({fillRect(Color::black()).frame(flex(20, 150)).accessibilityLabel("a"),
                                   fillRect(Color::black()).frame(flex(20, 150)).accessibilityLabel("b")},
                                  {}, 0);
                  },
                  {200, 100},
                  {{"a", {0, 0, 100, 100}}, {"b", {100, 0, 100, 100}}}},
        FrameCase{"less flexible children are served first",
                  [] {
                    return hStack({fillRect(Color::black()).accessibilityLabel("greedy"),
                                   fillRect(Color::black()).frame(flex(std::nullopt, 30)).accessibilityLabel("small")},
                                  {}, 0);
                  },
                  {200, 100},
                  {{"greedy", {0, 0, 170, 100}}, {"small", {170, 0, 30, 100}}}}));

INSTANTIATE_TEST_SUITE_P(
    Containers, FrameLayout,
    ::testing::Values(
        FrameCase{"two-column grid splits the width and stacks rows",
                  [] {
                    return flexibleGrid({box(20, 20, "c0"), box(20, 30, "c1"), box(20, 20, "c2")}, 10, 10,
                                        Alignment::topLeading());
                  },
                  {200, 100},
                  {{"c0", {0, 20, 20, 20}}, {"c1", {105, 20, 20, 30}}, {"c2", {0, 60, 20, 20}}}},
        FrameCase{"geometry reader builds content for its size",
                  [] {
                    return geometryReader([](Size s) { return box(s.width / 2, s.height / 4, "half"); })
                        .frame(120, 80);
                  },
                  {200, 100},
                  {{"half", {40, 10, 60, 20}}}},
        FrameCase{"scroll view shows its content moved by the offset",
                  [] {
                    return scrollView(vStack({box(40, 100, "top"), box(40, 100, "bottom")}, {}, 0), 50)
                        .frame(60, 80);
                  },
                  {100, 100},
                  {{"top", {30, -40, 40, 100}}, {"bottom", {30, 60, 40, 100}}}},
        FrameCase{"fixed size gives the ideal size whatever the frame",
                  [] { return box(90, 10, "inner").frame(flex(std::nullopt, kInfinity)).fixedSize().frame(40, 40); },
                  {100, 100},
                  {{"inner", {5, 45, 90, 10}}}}));

// A guide a view sets is found through whatever wraps it: a container asks only the children
// that may set a guide, so every kind of wrapper must pass on what its content may set. Each case
// wraps a view that moves its guides and lines it up with one that moves them further.
struct WrappedGuideCase {
  const char* name;
  std::function<View(View)> wrap;
};

void PrintTo(const WrappedGuideCase& c, std::ostream* os) { *os << c.name; }

class WrappedGuide : public ::testing::TestWithParam<WrappedGuideCase> {};

const VerticalAlignment kLevel = VerticalAlignment::custom("level");

TEST_P(WrappedGuide, LinesUpWithItsSibling) {
  const auto& wrap = GetParam().wrap;
  auto marked = [](View v) {
    return v.alignmentGuide(kMark, [](Size) { return 10.0; }).alignmentGuide(kLevel, [](Size) { return 4.0; });
  };
  auto further = [](View v) {
    return v.alignmentGuide(kMark, [](Size) { return 30.0; }).alignmentGuide(kLevel, [](Size) { return 8.0; });
  };
  const base::Json column =
      dumpRenderTree(vStack({wrap(marked(box(50, 10, "a"))), further(box(40, 10, "b"))}, kMark, 0), {300, 300});
  EXPECT_NEAR(frameOf(labelled(column, "a")).x + 10, frameOf(labelled(column, "b")).x + 30, 0.01);
  const base::Json row =
      dumpRenderTree(hStack({wrap(marked(box(50, 10, "a"))), further(box(40, 10, "b"))}, kLevel, 0), {300, 300});
  EXPECT_NEAR(frameOf(labelled(row, "a")).y + 4, frameOf(labelled(row, "b")).y + 8, 0.01);
}

INSTANTIATE_TEST_SUITE_P(
    Wrappers, WrappedGuide,
    ::testing::Values(
        WrappedGuideCase{"bare", [](View v) { return v; }},
        WrappedGuideCase{"padding", [](View v) { return v.padding(EdgeInsets{3, 7, 5, 9}); }},
        WrappedGuideCase{"fixed frame", [](View v) { return v.frame(80, 30, Alignment::bottomTrailing()); }},
        WrappedGuideCase{"flexible frame", [](View v) { return v.frame(flex(70, 90, Alignment::trailing())); }},
        WrappedGuideCase{"background", [](View v) { return v.background(box(60, 20, "under")); }},
        WrappedGuideCase{"overlay", [](View v) { return v.overlay(box(5, 5, "badge"), Alignment::topLeading()); }},
        WrappedGuideCase{"font", [](View v) { return v.font(Font::system(20)); }},
        WrappedGuideCase{"opacity", [](View v) { return v.opacity(0.5); }},
        WrappedGuideCase{"fixed size", [](View v) { return v.fixedSize(); }},
        WrappedGuideCase{"another guide", [](View v) {
                           return v.alignmentGuide(HorizontalAlignment::custom("other"), [](Size) { return 2.0; })
                               .alignmentGuide(VerticalAlignment::custom("other"), [](Size) { return 2.0; });
                         }},
        WrappedGuideCase{"vertical stack", [](View v) { return vStack({box(20, 6, "above"), v}, {}, 3); }},
        WrappedGuideCase{"horizontal stack", [](View v) { return hStack({box(20, 6, "before"), v}, {}, 3); }},
        WrappedGuideCase{"stacks in stacks", [](View v) {
                           return hStack({box(8, 8, "left"), vStack({box(8, 8, "top"), v}, kMark, 2)},
                                         kLevel, 2);
                         }}));

struct ChoiceCase {
  double width;
  std::size_t chosen;
};

void PrintTo(const ChoiceCase& c, std::ostream* out) { *out << "width " << c.width; }

class FitsOrFallback : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(FitsOrFallback, ChoosesTheFirstCandidateThatFits) {
  const View choice = fitsOrFallback({hStack({box(80, 10, "w1"), box(80, 10, "w2"), box(80, 10, "w3")}, {}, 0),
                                      hStack({box(80, 10, "n1"), box(40, 10, "n2")}, {}, 0), box(30, 10, "tiny")});
  const base::Json dump = dumpRenderTree(choice.frame(GetParam().width, 20), {400, 50});
  const auto nodes = testing::ofKind(dump, "fitsOrFallback");
  ASSERT_EQ(nodes.size(), 1u);
  EXPECT_EQ(nodes[0]["chosen"], GetParam().chosen);
}

INSTANTIATE_TEST_SUITE_P(Widths, FitsOrFallback,
                         ::testing::Values(ChoiceCase{300, 0}, ChoiceCase{240, 0}, ChoiceCase{239, 1},
                                           ChoiceCase{120, 1}, ChoiceCase{100, 2}, ChoiceCase{10, 2}));

// Stacks first offer a child nothing to learn how small it gets. A column whose fixed logo is
// wider than its text then chooses the logo's width, more than it was offered; placed later at
// that width, it must set its text for that width rather than as it did when offered nothing.
TEST(StackLayout, AChildPlacedAtTheSizeItChoseWhenOfferedNothingIsLaidOutForThatSize) {
  const View logo = box(12, 12, "logo");
  const struct {
    std::string name;
    View scene;
  } cases[] = {
      {"column beside a text", hStack({vStack({logo, text("i")}), text("after")})},
      {"column in padding", hStack({vStack({logo, text("i")}).padding(2), text("after")})},
      {"column in a column", hStack({vStack({vStack({logo, text("i")}, {}, 0)}), text("after")})},
      {"row of columns", hStack({vStack({logo, text("i")}), vStack({logo, text("i")}), text("after")})},
  };
  for (const auto& c : cases) {
    const base::Json dump = dumpRenderTree(c.scene, {200, 100});
    const auto texts = testing::findAll(dump, [](const base::Json& n) { return n.value("text", "") == "i"; });
    ASSERT_FALSE(texts.empty()) << c.name;
    for (const auto& t : texts) {
      EXPECT_FALSE(t["truncated"].get<bool>()) << c.name;
      EXPECT_GT(frameOf(t).width, 0) << c.name;
    }
    EXPECT_FALSE(testing::textNode(dump, "after")["truncated"].get<bool>()) << c.name;
  }
}

TEST(ScrollView, ReportsClampedOffsetAndContentHeight) {
  struct Case {
    double offset;
    double expected;
  };
  for (const Case c : {Case{-20, 0}, Case{50, 50}, Case{500, 120}}) {
    std::optional<ScrollMetrics> reported;
    const View v = scrollView(vStack({box(40, 100, "a"), box(40, 100, "b")}, {}, 0), c.offset,
                              [&](const ScrollMetrics& m) { reported = m; })
                       .frame(60, 80);
    const base::Json dump = dumpRenderTree(v, {100, 100});
    const auto scroll = testing::ofKind(dump, "scroll");
    ASSERT_EQ(scroll.size(), 1u);
    EXPECT_DOUBLE_EQ(scroll[0]["offset"].get<double>(), c.expected);
    EXPECT_DOUBLE_EQ(scroll[0]["contentHeight"].get<double>(), 200);
    ASSERT_TRUE(reported);
    EXPECT_DOUBLE_EQ(reported->offset, c.expected);
    EXPECT_DOUBLE_EQ(reported->viewportHeight, 80);
  }
}

TEST(HitTesting, FollowsShapesClipsAndRefusals) {
  const View scene =
      zStack({fillRect(Color::white(1)).accessibilityLabel("back"),
              fill(Shape::circle(), Color::black()).frame(40, 40).accessibilityLabel("disc").position(30, 30),
              fillRect(Color::black()).frame(40, 40).allowsHitTesting(false).accessibilityLabel("ghost").position(90, 30),
              fillRect(Color::clear()).frame(10, 10).contentShape(Shape::rectangle()).frame(40, 40)
                  .contentShape(Shape::ellipse()).accessibilityLabel("pad").position(150, 30),
              fillRect(Color::black()).frame(100, 40).clipShape(Shape::rectangle()).frame(40, 40).clipped()
                  .accessibilityLabel("clipped").position(30, 80)},
             Alignment::topLeading());
  const RenderTree tree = RenderTree::layout(scene.frame(200, 110), {200, 110});
  struct Probe {
    Point at;
    std::string label;
  };
  for (const Probe& p : {Probe{{30, 30}, "disc"}, Probe{{12, 12}, "back"}, Probe{{90, 30}, "back"},
                         Probe{{150, 30}, "pad"}, Probe{{132, 12}, "back"}, Probe{{30, 80}, "clipped"},
                         Probe{{60, 80}, "back"}}) {
    const auto hit = tree.hitTest(p.at);
    ASSERT_TRUE(hit) << p.label;
    EXPECT_EQ(hit->label, p.label) << p.at.x << "," << p.at.y;
  }
  const base::Json dump = tree.dump();
  EXPECT_FALSE(labelled(dump, "ghost")["children"][0]["hit"].get<bool>());
  EXPECT_TRUE(labelled(dump, "disc")["hit"].get<bool>());
}

}  // namespace
}  // namespace ui

namespace ui {
namespace {

// Stacks ask each child for its size under several proposals and for its guides; unless what
// they work out is kept for the layout, every level multiplies the work of the levels below it.
// Each added level must cost what the one before it did (the canvas is wide enough that no text
// is squeezed, which would cost more for other reasons).
TEST(LayoutCost, GrowsLinearlyWithNestingDepth) {
  auto cost = [](int depth) { return RenderTree::layout(gallery::nestedStacks(depth), {2000, 2000}).layoutStats(); };
  const LayoutStats first = cost(4), second = cost(8);
  const int sizesPerStep = second.sizesMeasured - first.sizesMeasured;
  const int plansPerStep = second.plansMade - first.plansMade;
  const int textsPerStep = second.textsSet - first.textsSet;
  EXPECT_LE(sizesPerStep, 4 * 2 * 12) << "sizes worked out for four levels of two views";
  EXPECT_LE(textsPerStep, 4) << "each text set once";
  LayoutStats previous = second;
  for (int depth = 12; depth <= 20; depth += 4) {
    const LayoutStats next = cost(depth);
    EXPECT_LE(next.sizesMeasured - previous.sizesMeasured, sizesPerStep) << "depth " << depth;
    EXPECT_LE(next.plansMade - previous.plansMade, plansPerStep) << "depth " << depth;
    EXPECT_LE(next.textsSet - previous.textsSet, textsPerStep) << "depth " << depth;
    previous = next;
  }
}

}  // namespace
}  // namespace ui
