// A placed view with one child, as every modifier is, holds it without a list of children: each
// change to it shows in its own children and in no copy made before, what was worked out for the
// children (where they draw, where they take points) goes with the change, and a host that
// rebuilds such views shows what a host given the new views from the start shows.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/virtual_clock.h"
#include "ui/component.h"
#include "ui/internal/draw/extents.h"
#include "ui/internal/hit_bounds.h"
#include "ui/internal/node.h"
#include "ui/shape_view.h"
#include "ui/tests/channel_gap.h"
#include "ui/text_view.h"
#include "ui/view_host.h"

namespace ui::one_child_test {
namespace {

// A placed square of the view `leaf` at `x`; the one at 0 holds a preference value.
RenderNode placedSquare(const View& leaf, double x) {
  RenderNode n;
  n.node = &leaf.node();
  n.frame = {x, 0, 10, 10};
  if (x == 0) n.holds = kHoldsPreferenceValue;
  return n;
}

std::vector<double> xs(const PlacedChildren& list) {
  std::vector<double> out;
  for (const RenderNode& n : list) out.push_back(n.frame.x);
  return out;
}

TEST(PlacedChildrenOneChild, EditsShowInTheirOwnChildrenAndNotInACopy) {
  const View leaf = fillRect(Color::hex(0x336699));
  const auto placedAt = [&leaf](double x) { return placedSquare(leaf, x); };
  struct Case {
    const char* name;
    std::function<void(PlacedChildren&)> change;
    std::vector<double> expected;
    bool heldAlone;  // the child or children left are held without a list
  };
  const std::vector<Case> cases = {
      {"change the child in place", [](PlacedChildren& l) { l.at(0).frame.x = -1; }, {-1}, true},
      {"replace the child", [&](PlacedChildren& l) { l.replace(0, placedAt(-2)); }, {-2}, true},
      {"edit every child", [](PlacedChildren& l) { for (RenderNode& n : l.edit()) n.frame.x += 1000; }, {1000}, true},
      {"append a second", [&](PlacedChildren& l) { l.emplace_back(placedAt(-3)); }, {0, -3}, false},
      {"append a second, then change the first", [&](PlacedChildren& l) {
         l.emplace_back(placedAt(-3));
         l.at(0).frame.x = -4;
       },
       {-4, -3}, false},
      {"insert before it", [&](PlacedChildren& l) { l.insert(0, placedAt(-5)); }, {-5, 0}, false},
      {"erase it", [](PlacedChildren& l) { l.eraseIf([](const RenderNode&) { return true; }); }, {}, false},
      {"erase none", [](PlacedChildren& l) { l.eraseIf([](const RenderNode&) { return false; }); }, {0}, false},
      {"clear, then share the copy's child", [](PlacedChildren& l) {
         const PlacedChildren c = l;
         l.clear();
         l.shareFrom(c, 0);
       },
       {0}, true},
      {"share a child of a long list", [&](PlacedChildren& l) {
         PlacedChildren longList;
         for (int i = 1; i <= 40; ++i) longList.emplace_back(placedAt(i));
         l.clear();
         l.shareFrom(longList, 39);
       },
       {40}, true},
      {"a copy changed apart", [&](PlacedChildren& l) {
         PlacedChildren c = l;
         c.at(0).frame.x = -6;
         c.emplace_back(placedAt(-7));
       },
       {0}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlacedChildren list;
    list.emplace_back(placedAt(0));
    ASSERT_TRUE(list.holdsOnlyChild());
    // What drawing and hit testing worked out for the children before the change.
    const ChildrenExtents& drawnBefore = extentsOf(list, nullptr);
    ASSERT_EQ(list.extents(), &drawnBefore);
    const std::shared_ptr<const ChildrenHitBounds> hitBefore = hitBoundsOf(list);
    ASSERT_EQ(list.hitBounds(), hitBefore);
    const PlacedChildren copy = list;
    c.change(list);
    EXPECT_EQ(xs(list), c.expected);
    ASSERT_EQ(list.size(), c.expected.size());
    for (std::size_t i = 0; i < c.expected.size(); ++i) EXPECT_EQ(list[i].frame.x, c.expected[i]) << i;
    std::uint8_t held = 0;
    for (const RenderNode& n : list) held |= n.holds;
    EXPECT_EQ(list.holds(), held);
    EXPECT_EQ(list.holdsOnlyChild(), c.heldAlone);
    const bool same = list.sameAs(copy);
    if (!same) {
      EXPECT_EQ(list.extents(), nullptr) << "what was worked out for the children before the change";
      EXPECT_EQ(list.hitBounds(), nullptr) << "what was worked out for the children before the change";
    }
    // The copy made before the change shows the child as it was, and what was worked out for it.
    EXPECT_EQ(xs(copy), std::vector<double>{0});
    EXPECT_EQ(copy.holds(), kHoldsPreferenceValue);
    EXPECT_EQ(copy.extents(), &drawnBefore);
    EXPECT_TRUE(copy.holdsOnlyChild());
    EXPECT_EQ(list.childrenHeldAlike(copy), list.sharesChild(copy, 0) ? 1u : 0u);
  }
}

// Each view of `n`'s subtree with one child, and whether all hold it without a list.
void countOneChild(const RenderNode& n, int& withOne, int& heldAlone) {
  if (n.children.size() == 1) {
    ++withOne;
    if (n.children.holdsOnlyChild()) ++heldAlone;
  } else {
    EXPECT_FALSE(n.children.holdsOnlyChild()) << n.node->kind();
  }
  for (const RenderNode& c : n.children) countOneChild(c, withOne, heldAlone);
}

std::shared_ptr<const RenderNode> presented(ViewHost& host) {
  std::shared_ptr<const RenderNode> shown;
  host.setOnPresented([&shown](std::shared_ptr<const RenderNode> tree) { shown = std::move(tree); });
  host.setOnPresented(nullptr);
  return shown;
}

TEST(OneChildViews, ARebuildHoldsEachOneChildAloneAndShowsWhatAFreshHostShows) {
  constexpr Size kSize{220, 120};
  constexpr double kScale = 2;
  struct Case {
    const char* name;
    std::function<View(const std::string&)> make;
  };
  const std::vector<Case> cases = {
      {"padding in a frame",
       [](const std::string& s) { return text(s).padding(6).frame(180, 40, Alignment::leading()); }},
      {"a background and an overlay",
       [](const std::string& s) {
         return text(s)
             .padding(4)
             .background(fillRect(Color::hex(0x203040)))
             .overlay(fillRect(Color::hex(0xff8800)).frame(10, 10), Alignment::topTrailing());
       }},
      {"effects, accessibility, help and a tap",
       [](const std::string& s) {
         return text(s)
             .opacity(0.7)
             .shadow(Color::hex(0x000000), 3, 1, 1)
             .accessibilityLabel(s)
             .help("help for " + s)
             .onTap([] {});
       }},
      {"stacks of one and of three",
       [](const std::string& s) {
         return vStack({hStack({text(s), spacer(), fillRect(Color::hex(0x0a84ff)).frame(12, 12)}).padding(2)})
             .frame(200, 60);
       }},
      {"a mask and a keyed row",
       [](const std::string& s) {
         return text(s).mask(fillRect(Color::hex(0xffffff)).frame(60, 20), Alignment::leading()).id("row " + s);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::VirtualClock clock;
    std::string label = "first label";
    std::optional<State<int>> build;
    auto root = [&] {
      return component("Scene", [&](Component& comp) {
        build = comp.state("build", 0);
        return c.make(label).foregroundColor(Color::hex(0xeeeeee));
      });
    };
    ViewHost host(root(), kSize);
    label = "second, longer label";
    build->set(**build + 1);
    ASSERT_TRUE(clock.advance(platform::Duration::zero()));

    const std::shared_ptr<const RenderNode> shown = presented(host);
    ASSERT_TRUE(shown);
    int withOne = 0, heldAlone = 0;
    countOneChild(*shown, withOne, heldAlone);
    EXPECT_GT(withOne, 3);
    EXPECT_EQ(heldAlone, withOne);

    ViewHost fresh(root(), kSize);
    EXPECT_EQ(host.dump(), fresh.dump());
    const std::shared_ptr<const RenderNode> freshShown = presented(fresh);
    ASSERT_TRUE(freshShown);
    EXPECT_EQ(largestChannelGap(rasterizeTree(*shown, kSize, kScale), rasterizeTree(*freshShown, kSize, kScale)), 0);
  }
}

}  // namespace
}  // namespace ui::one_child_test
