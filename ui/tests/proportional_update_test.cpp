// A view host does work in proportion to what changed: the bodies of the components whose state
// changed run again, and nothing else; layout works only along the path from the root to what
// changed; views rebuilt equal, handlers included, keep their placed views. Counted, not timed:
// each body counts its runs and the host counts the views it places anew. After every change the
// host must show exactly what a host built afresh shows.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "ui/component.h"
#include "ui/internal/node.h"
#include "ui/shape_view.h"
#include "ui/internal/state_store.h"
#include "ui/tests/host_fixture.h"
#include "ui/text_view.h"

namespace ui::proportional_update_test {
namespace {

constexpr Size kSize{400, 2000};

// How often each component's body ran, by name.
using Runs = std::map<std::string, int>;

// Ten sections of ten rows; each row is a component of about ten views, so a thousand in all.
struct Tree {
  Runs runs;
  std::map<std::string, State<int>> counts;  // each row's state, by row name
  bool withTaps = false;
  std::vector<std::string> tapped;

  View row(const std::string& name) {
    return component("Row", [this, name](Component& c) {
      ++runs[name];
      State<int> count = c.state("count", 0);
      counts.insert_or_assign(name, count);
      View label = hStack({text(name).font(Font::system(11)), spacer(4), text(std::to_string(*count)),
                           fillRect(Color::rgb(0.2, 0.4, 0.8)).frame(8, 8)},
                          VerticalAlignment::center(), 4)
                       .padding(2)
                       .background(fill(Shape::roundedRectangle(3), Color::rgb(0.9, 0.9, 0.9)));
      if (withTaps) label = label.onTap([this, name] { tapped.push_back(name); });
      return label;
    });
  }

  View section(int s) {
    return component("Section", [this, s](Component&) {
      ++runs["section " + std::to_string(s)];
      std::vector<View> rows;
      for (int r = 0; r < 10; ++r) rows.push_back(row("row " + std::to_string(s) + "." + std::to_string(r)).id(std::to_string(r)));
      return vStack(std::move(rows), HorizontalAlignment::leading(), 1);
    });
  }

  View root() {
    return component("Root", [this](Component&) {
      ++runs["root"];
      std::vector<View> sections;
      for (int s = 0; s < 10; ++s) sections.push_back(section(s));
      return vStack(std::move(sections), HorizontalAlignment::leading(), 2);
    });
  }

  int totalRuns() const {
    int n = 0;
    for (const auto& [name, count] : runs) n += count;
    return n;
  }
};

int placedViews(const RenderNode& n) {
  int count = 1;
  for (const auto& c : n.children) count += placedViews(c);
  return count;
}

class ProportionalUpdates : public testing::HostTest {};

TEST_F(ProportionalUpdates, ALeafStateChangeRunsOneBodyAndLaysOutOnlyItsPath) {
  Tree tree;
  show(tree.root(), kSize);
  std::shared_ptr<const RenderNode> shown;
  host().setOnPresented([&](std::shared_ptr<const RenderNode> t) { shown = std::move(t); });
  const int views = placedViews(*shown);
  ASSERT_GE(views, 1000);
  ASSERT_EQ(tree.totalRuns(), 111);

  tree.counts.at("row 7.3").set(42);
  settle();

  EXPECT_EQ(tree.runs.at("row 7.3"), 2);
  EXPECT_EQ(tree.totalRuns(), 112) << "only the row whose state changed runs again";
  EXPECT_EQ(host().lastBuildStats().componentsVisited, 3) << "the root, the row's section and the row";
  // Placed anew: the root, its stack, the section's component and stack, the row's id and
  // component, and the row's own views; a few dozen at most, of a thousand. Measured: those, for
  // each proposal their stacks ask them, against every view of the tree for a layout afresh.
  const LayoutStats stats = host().lastLayoutStats();
  const LayoutStats afresh = RenderTree::layout(Tree().root(), kSize).layoutStats();
  EXPECT_GT(stats.viewsPlaced, 0);
  EXPECT_LE(stats.viewsPlaced, 30);
  EXPECT_GT(stats.sizesMeasured, 0);
  EXPECT_LT(stats.sizesMeasured * 20, afresh.sizesMeasured);
  EXPECT_LE(stats.textsSet, 1);

  // What a tree built with the new state shows from the start.
  Tree fresh;
  ViewHost freshHost(fresh.root(), kSize);
  fresh.counts.at("row 7.3").set(42);
  freshHost.flush();
  EXPECT_EQ(host().dump(), freshHost.dump());
  EXPECT_EQ(host().rasterize(1).pixels, freshHost.rasterize(1).pixels);
}

TEST_F(ProportionalUpdates, AnUnchangedRebuildOfATreeWithTapsKeepsEveryPlacedView) {
  Tree tree;
  tree.withTaps = true;
  show(tree.root(), kSize);
  std::vector<const RenderNode*> shown;
  host().setOnPresented([&](std::shared_ptr<const RenderNode> t) { shown.push_back(t.get()); });

  // Every body runs again and builds the same views with new functions.
  host().invalidate();
  settle();
  EXPECT_EQ(tree.totalRuns(), 222);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[1], shown[0]) << "the placed tree is shown again";
  EXPECT_EQ(host().lastLayoutStats().viewsPlaced, 0);

  // A change in one row keeps the placed views of every other row and takes the taps of the
  // latest build.
  tree.counts.at("row 2.5").set(1);
  settle();
  EXPECT_LE(host().lastLayoutStats().viewsPlaced, 30);
  const Rect row = testing::frameOf(testing::textNode(host().dump(), "row 2.5"));
  host().pointer({PointerPhase::down, {row.x + 1, row.y + 1}});
  host().pointer({PointerPhase::up, {row.x + 1, row.y + 1}});
  EXPECT_EQ(tree.tapped, std::vector<std::string>{"row 2.5"});
}

TEST_F(ProportionalUpdates, ATimelineRunsOnlyItsOwnContent) {
  Tree tree;
  int ticks = 0;
  int shells = 0;
  show(component("Shell", [&](Component&) {
         ++shells;
         return vStack({tree.root(), timeline(platform::seconds(1.0 / 60), [&](platform::WallTime) {
                           ++ticks;
                           return text("tick " + std::to_string(ticks));
                         })});
       }),
       kSize);
  ASSERT_EQ(ticks, 1);
  for (int i = 0; i < 60; ++i) advance(1.0 / 60);
  EXPECT_EQ(ticks, 61);
  EXPECT_EQ(shells, 1);
  EXPECT_EQ(tree.totalRuns(), 111) << "no view around the timeline is built again";
  EXPECT_LE(host().lastLayoutStats().viewsPlaced, 8);
  EXPECT_TRUE(testing::textNode(host().dump(), "tick 61").contains("frame"));
}

// A row kept from the last layout while its sibling changes goes on doing what it holds: passes
// over the tree skip what they have no business in, never what they have.
struct TwoRows {
  std::function<View(Component&, int)> kept;
  std::function<View(View)> around = [](View v) { return v; };
  std::optional<State<int>> keptCount, otherCount;

  View root() {
    return component("Rows", [this](Component&) {
      return around(vStack({component("Kept",
                                      [this](Component& c) {
                                        keptCount = c.state("count", 0);
                                        return kept(c, **keptCount);
                                      }),
                            component("Other", [this](Component& c) {
                              otherCount = c.state("count", 0);
                              return text("other " + std::to_string(**otherCount));
                            })}));
    });
  }
};

// The placed view of the first component of `kind`, depth first.
const RenderNode* placedComponent(const RenderNode& n, const std::string& kind) {
  if (n.node->kind() == kind) return &n;
  for (const auto& c : n.children)
    if (const RenderNode* found = placedComponent(c, kind)) return found;
  return nullptr;
}

TEST_F(ProportionalUpdates, AKeptRowKeepsItsAnimationKeysPreferencesAndFocus) {
  const PreferenceKey<int> total{"total", 0, [](const int& a, const int& b) { return a + b; }};
  std::vector<int> heard;
  std::optional<State<std::string>> name;
  struct Case {
    const char* name;
    std::function<void(TwoRows&)> build;
    // Checks the kept row once the other has changed.
    std::function<void(TwoRows&)> check;
    // Whether the row is kept whole (a text field is laid out again with its row: what it shows
    // is built while it is placed).
    bool keptWhole = true;
  };
  const std::vector<Case> cases = {
      {"a keyed animation still knows the key it was last built with",
       [](TwoRows& rows) {
         rows.kept = [](Component&, int n) {
           return fillRect(Color::rgb(0, 0, 1)).frame(20 + 40 * n, 10).accessibilityLabel("bar").animation(
               Animation::linear(1), n);
         };
       },
       [this](TwoRows& rows) {
         rows.keptCount->set(1);
         settle();
         advance(0.5);
         EXPECT_NEAR(frame("bar").width, 40, 0.5) << "half way from 20 to 60";
       }},
      {"a preference still reaches its reader, told again only when it changes",
       [&](TwoRows& rows) {
         rows.kept = [&total](Component&, int n) { return text("kept").preference(total, 5 + n); };
         rows.around = [&](View v) {
           return v.onPreferenceChange(total, [&heard](const int& value) { heard.push_back(value); });
         };
       },
       [&](TwoRows& rows) {
         EXPECT_EQ(heard, std::vector<int>{5});
         rows.keptCount->set(1);
         settle();
         EXPECT_EQ(heard, (std::vector<int>{5, 6}));
       }},
      {"a field that takes the focus still takes typing",
       [&](TwoRows& rows) {
         rows.kept = [&name](Component& c, int) {
           name = c.state<std::string>("name", "");
           return textField("name", *name, {.autofocus = true});
         };
       },
       [&](TwoRows&) {
         EXPECT_TRUE(host().type("hi"));
         settle();
         EXPECT_EQ(**name, "hi");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TwoRows rows;
    c.build(rows);
    show(rows.root());
    settle();
    std::vector<std::shared_ptr<const RenderNode>> shown;
    host().setOnPresented([&](std::shared_ptr<const RenderNode> t) { shown.push_back(std::move(t)); });
    rows.otherCount->set(1);
    settle();
    ASSERT_EQ(shown.size(), 2u);
    const RenderNode* before = placedComponent(*shown[0], "Kept");
    const RenderNode* after = placedComponent(*shown[1], "Kept");
    ASSERT_TRUE(before && after && !after->children.empty());
    if (c.keptWhole) {
      EXPECT_EQ(&after->children[0], &before->children[0]) << "the kept row's placed views are shared, not placed again";
    }
    c.check(rows);
  }
}

// A long stack of rows, each a component whose state picks how it looks.
struct LongList {
  struct Look {
    std::string label;
    double width;
    double height;
    std::optional<double> leading = std::nullopt;  // where the row puts its leading guide, if it moves it
  };
  static constexpr int kRows = 200;
  static constexpr Size kSize{400, kRows * 40};
  std::vector<Look> looks;
  // A title above the list, lined up with the list's leading guide, and each row labelled.
  bool titled = false;
  std::vector<std::optional<State<int>>> chosen = std::vector<std::optional<State<int>>>(kRows);

  View root() {
    return component("List", [this](Component&) {
      std::vector<View> rows;
      for (int i = 0; i < kRows; ++i) rows.push_back(row(i));
      View list = vStack(std::move(rows), HorizontalAlignment::leading(), 2);
      if (!titled) return list;
      return vStack({text("title").accessibilityLabel("title"), list}, HorizontalAlignment::leading(), 0);
    });
  }

  View row(int i) {
    return component("Row", [this, i](Component& c) {
      const State<int> look = c.state("look", 0);
      chosen[static_cast<std::size_t>(i)] = look;
      const Look& l = looks.at(static_cast<std::size_t>(*look));
      View row = hStack({text(l.label + " " + std::to_string(i)), spacer()}).frame(l.width, l.height);
      if (l.leading) row = row.alignmentGuide(HorizontalAlignment::leading(), [at = *l.leading](Size) { return at; });
      return titled ? row.accessibilityLabel("row " + std::to_string(i)) : row;
    });
  }
};

// A change in one row of a long stack lays out that row alone while the row asks for the room it
// asked for before; a row that asks for other room has the stack planned again, and the rows
// around it move. Either way the host shows what a host built afresh with that state shows.
TEST_F(ProportionalUpdates, AStackKeepsItsPlanWhileTheChangedRowTakesTheRoomItTookBefore) {
  const LongList::Look plain{"row", 200, 20};
  struct Case {
    const char* name;
    LongList::Look changed;
    bool planKept;
  };
  const std::vector<Case> cases = {
      {"another text in the same room", {"changed row", 200, 20}, true},
      {"a taller row moves the rows after it", {"row", 200, 32}, false},
      {"a wider row widens the stack and moves every row across", {"row", 260, 20}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LongList list{{plain, c.changed}};
    show(list.root(), LongList::kSize);
    list.chosen[117]->set(1);
    settle();
    const LayoutStats stats = host().lastLayoutStats();
    EXPECT_EQ(stats.plansKept > 0, c.planKept);
    if (c.planKept) {
      // The list's component and stack, the row's component, frame, stack, text and spacer;
      // measured: those, against every row's views for a layout afresh.
      LongList other{{plain, c.changed}};
      const LayoutStats afresh = RenderTree::layout(other.root(), LongList::kSize).layoutStats();
      EXPECT_LE(stats.viewsPlaced, 8);
      EXPECT_LT(stats.sizesMeasured * 50, afresh.sizesMeasured);
    } else {
      EXPECT_GT(stats.viewsPlaced, LongList::kRows / 2);
    }

    LongList fresh{{plain, c.changed}};
    ViewHost freshHost(fresh.root(), LongList::kSize);
    fresh.chosen[117]->set(1);
    freshHost.flush();
    EXPECT_EQ(host().dump(), freshHost.dump());

    // Back as it was, as the host showed it at first.
    list.chosen[117]->set(0);
    settle();
    EXPECT_EQ(host().lastLayoutStats().plansKept > 0, c.planKept);
    LongList first{{plain, c.changed}};
    EXPECT_EQ(host().dump(), ViewHost(first.root(), LongList::kSize).dump());
  }
}

// Views whose size is the same whatever length is proposed along one axis say so, and a stack
// asks such a child once where it would ask its least, its most and its share. Each view that
// says so must answer alike, in the stack it sits in or alone, for any length proposed there.
TEST_F(ProportionalUpdates, AViewThatSaysItIgnoresTheProposedLengthAnswersEveryLengthAlike) {
  const View row = hStack({text("label"), spacer()});
  FlexibleFrame leastHeight;
  leastHeight.minHeight = 20;
  struct Case {
    const char* name;
    View view;
    bool ignoresHeight;
    bool ignoresWidth;
  };
  const std::vector<Case> cases = {
      {"a frame of a set height", row.frame(std::nullopt, 20), true, false},
      {"a frame of a set width", row.frame(120, std::nullopt), false, true},
      {"padding around it", row.frame(std::nullopt, 20).padding(EdgeInsets{3, 5, 3, 5}), true, false},
      {"a background behind it", row.frame(std::nullopt, 20).background(fillRect(Color::rgb(1, 0, 0))), true, false},
      {"an overlay on a frame of a set width", row.frame(120, std::nullopt).overlay(text("over")), false, true},
      {"a font for it", row.frame(std::nullopt, 20).font(Font::system(16)), true, false},
      {"a component that builds it", component("Row", [row](Component&) { return row.frame(std::nullopt, 20); }),
       true, false},
      {"a frame of a set height around a frame of a set width", row.frame(120, std::nullopt).frame(std::nullopt, 20),
       true, true},
      {"a row of no set length", row, false, false},
      {"a text", text("label"), false, false},
      {"a frame with a least height", row.frame(leastHeight), false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Resolved as a host resolves it: a component's body is what it measures.
    StateStore store;
    store.beginBuild();
    TreeResolver resolver(store);
    const View resolved = resolver.resolve(c.view, kRootId, Environment{});
    store.endBuild();
    const Node& node = resolved.node();
    EXPECT_EQ(node.ignoresProposedLength(Axis::vertical), c.ignoresHeight);
    EXPECT_EQ(node.ignoresProposedLength(Axis::horizontal), c.ignoresWidth);
    for (const Axis axis : {Axis::vertical, Axis::horizontal}) {
      if (!node.ignoresProposedLength(axis)) continue;
      for (const std::optional<Axis> stack : {std::optional<Axis>(), std::optional<Axis>(axis)}) {
        LayoutScope scope;
        scope.env = std::make_shared<const Environment>();
        scope.stackAxis = stack;
        const Size first = measure(resolved, makeProposal(axis, 0.0, 300.0), scope);
        for (const std::optional<double> length : {std::optional<double>(7), std::optional<double>(kInfinity),
                                                   std::optional<double>()})
          EXPECT_EQ(measure(resolved, makeProposal(axis, length, 300.0), scope), first);
      }
    }
  }
}

// A change in one row of a long list costs the list its path, not three questions to the row:
// a row of a set height is asked its size once, as the same row alone in a host of its own is.
TEST_F(ProportionalUpdates, AChangedRowOfASetHeightIsAskedItsSizeOnce) {
  struct Rows {
    std::vector<std::optional<State<int>>> counts = std::vector<std::optional<State<int>>>(LongList::kRows);
    View row(int i) {
      return component("Row", [this, i](Component& c) {
        const State<int> count = c.state("count", 0);
        counts[static_cast<std::size_t>(i)] = count;
        return hStack({text("row " + std::to_string(i)), spacer(), text(std::to_string(*count))})
            .padding(EdgeInsets{2, 6, 2, 6})
            .frame(std::nullopt, 24)
            .background(fillRect(Color::rgb(0.9, 0.9, 0.9)));
      });
    }
  };
  Rows alone;
  show(alone.row(117), {400, 24});
  alone.counts[117]->set(5);
  settle();
  const LayoutStats rowAlone = host().lastLayoutStats();

  Rows list;
  auto listView = [&list] {
    return component("List", [&list](Component&) {
      std::vector<View> rows;
      for (int i = 0; i < LongList::kRows; ++i) rows.push_back(list.row(i));
      return vStack(std::move(rows), HorizontalAlignment::leading(), 2);
    });
  };
  const Size size{400, LongList::kRows * 26};
  show(listView(), size);
  list.counts[117]->set(5);
  settle();
  const LayoutStats inList = host().lastLayoutStats();
  EXPECT_EQ(inList.plansKept, 1);
  EXPECT_EQ(inList.textsSet, rowAlone.textsSet);
  // The row's views as alone, and the list's component and stack.
  EXPECT_LE(inList.sizesMeasured, rowAlone.sizesMeasured + 2);

  Rows fresh;
  ViewHost freshHost(component("List", [&fresh](Component&) {
                       std::vector<View> rows;
                       for (int i = 0; i < LongList::kRows; ++i) rows.push_back(fresh.row(i));
                       return vStack(std::move(rows), HorizontalAlignment::leading(), 2);
                     }),
                     size);
  fresh.counts[117]->set(5);
  freshHost.flush();
  EXPECT_EQ(host().dump(), freshHost.dump());
}

// A row that starts to move the list's guide changes the guide the list as a whole shows: the
// list made again around that one row must know its row may now set it, so the title lined up
// with the list moves with the row, as in a host built afresh; and back when the row lets go.
TEST_F(ProportionalUpdates, ARowThatStartsToMoveTheListsGuideMovesWhatLinesUpWithTheList) {
  const LongList::Look plain{"row", 200, 20};
  const LongList::Look marked{"row", 200, 20, 30};
  LongList list{{plain, marked}};
  list.titled = true;
  show(list.root(), LongList::kSize);
  EXPECT_EQ(frame("title").x, frame("row 117").x);

  list.chosen[117]->set(1);
  settle();
  EXPECT_EQ(frame("title").x, frame("row 117").x + 30);
  EXPECT_EQ(frame("row 116").x, frame("row 117").x + 30);
  LongList fresh{{plain, marked}};
  fresh.titled = true;
  ViewHost freshHost(fresh.root(), LongList::kSize);
  fresh.chosen[117]->set(1);
  freshHost.flush();
  EXPECT_EQ(dump(), freshHost.dump());

  list.chosen[117]->set(0);
  settle();
  EXPECT_EQ(frame("title").x, frame("row 117").x);
  LongList first{{plain, marked}};
  first.titled = true;
  EXPECT_EQ(dump(), ViewHost(first.root(), LongList::kSize).dump());
}

// The placed view of the list's stack: the first stack under the root.
const RenderNode& placedStack(const RenderNode& root) {
  const RenderNode* at = &root;
  while (at->node->kind() != std::string("vStack")) at = &at->children.front();
  return *at;
}

// Rows changed in one turn of a long list: the host looks at the components on the paths down to
// them and at no other, and the rows that did not change stay the very views placed before, not
// copies of them, so a change costs the rows it touches, not the list.
TEST_F(ProportionalUpdates, RowChangesVisitOnlyTheirPathsAndKeepEveryOtherPlacedRow) {
  const LongList::Look plain{"row", 200, 20};
  struct Case {
    const char* name;
    std::vector<int> rows;
    LongList::Look changed;
    int placedAtMost;  // the list's component and stack, and each changed row's five views
  };
  const std::vector<Case> cases = {
      {"one row, in the room it took", {117}, {"changed row", 200, 20}, 7},
      {"two rows in one turn", {3, 190}, {"changed row", 200, 20}, 12},
      {"the first and the last row", {0, LongList::kRows - 1}, {"changed row", 200, 20}, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LongList list{{plain, c.changed}};
    show(list.root(), LongList::kSize);
    std::vector<std::shared_ptr<const RenderNode>> shown;
    host().setOnPresented([&](std::shared_ptr<const RenderNode> t) { shown.push_back(std::move(t)); });
    for (int row : c.rows) list.chosen[static_cast<std::size_t>(row)]->set(1);
    settle();

    const int changed = static_cast<int>(c.rows.size());
    EXPECT_EQ(host().lastBuildStats().bodiesRun, changed);
    EXPECT_EQ(host().lastBuildStats().componentsVisited, 1 + changed) << "the list and the changed rows";
    const LayoutStats stats = host().lastLayoutStats();
    EXPECT_LE(stats.viewsPlaced, c.placedAtMost);
    EXPECT_EQ(stats.viewsShared, 0) << "the stack takes its placed rows over whole, not one by one";
    EXPECT_EQ(stats.takenOverLookedAt, 0)
        << "no row holds what a geometry reader built: the rows taken over are not looked at again";

    ASSERT_EQ(shown.size(), 2u);
    const RenderNode& before = placedStack(*shown[0]);
    const RenderNode& after = placedStack(*shown[1]);
    ASSERT_EQ(after.children.size(), static_cast<std::size_t>(LongList::kRows));
    for (int i = 0; i < LongList::kRows; ++i) {
      const bool wasChanged = std::find(c.rows.begin(), c.rows.end(), i) != c.rows.end();
      EXPECT_EQ(after.children.sharesChild(before.children, static_cast<std::size_t>(i)), !wasChanged) << "row " << i;
    }
    // The list of placed rows copies no chunk: every row that did not change stays in the very
    // chunk that held it, and the changed rows are held beside the chunks.
    EXPECT_EQ(after.children.childrenHeldAlike(before.children),
              static_cast<std::size_t>(LongList::kRows) - c.rows.size());
    // The stack's own list of row views is copied a chunk at a time: only the chunks of the
    // changed rows.
    ASSERT_NE(after.node, before.node);
    const ChildViews viewsAfter(*after.node), viewsBefore(*before.node);
    ASSERT_EQ(viewsAfter.size(), static_cast<std::size_t>(LongList::kRows));
    std::size_t viewsHeldAlike = 0;
    for (std::size_t i = 0; i < viewsAfter.size();) {
      const std::size_t shared = viewsAfter.sharedFrom(viewsBefore, i);
      viewsHeldAlike += shared;
      i += shared ? shared : 1;
    }
    EXPECT_GE(viewsHeldAlike, static_cast<std::size_t>(LongList::kRows) - c.rows.size() * ViewChunks::kChunkSize);

    LongList fresh{{plain, c.changed}};
    ViewHost freshHost(fresh.root(), LongList::kSize);
    for (int row : c.rows) fresh.chosen[static_cast<std::size_t>(row)]->set(1);
    freshHost.flush();
    EXPECT_EQ(host().dump(), freshHost.dump());
  }
}

// A row of a long list that follows a matched source is shown at the source's frame, not where
// the list put it. Changed in the room it took, it is laid out again where the list puts it and
// follows the source again, or stays there when the source leaves in the same turn, as a host
// built afresh with that state shows it.
TEST_F(ProportionalUpdates, AChangedRowThatFollowsAMatchedSourceIsPlacedWhereTheListPutsIt) {
  constexpr std::size_t kFollower = 117;
  struct List {
    int firstCount = 0;  // what the follower row counts at first
    bool sourceAtFirst = true;
    std::vector<std::optional<State<int>>> counts = std::vector<std::optional<State<int>>>(LongList::kRows);
    std::optional<State<bool>> source;
    View root() {
      return component("List", [this](Component& c) {
        const Namespace space(c.id(), "rows");
        std::vector<View> rows;
        for (std::size_t i = 0; i < counts.size(); ++i) {
          View row = component("Row", [this, i](Component& r) {
            const State<int> count = r.state("count", i == kFollower ? firstCount : 0);
            counts[i] = count;
            return text("row " + std::to_string(i) + ": " + std::to_string(*count)).frame(200, 20);
          });
          if (i == kFollower) row = row.matchedGeometry("badge", space, MatchedGeometry{.isSource = false});
          rows.push_back(std::move(row));
        }
        // A component of its own, so that its leaving changes no body above the list.
        View box = component("Source", [this, space](Component& b) {
          source = b.state("shown", sourceAtFirst);
          // Gone, it leaves a box of its size in its place, so that nothing else moves.
          View shape = fillRect(Color::rgb(0.4, 0.4, 0.9));
          if (**source) shape = shape.matchedGeometry("badge", space);
          return shape.frame(120, 30).position(300, 40);
        });
        return zStack({vStack(std::move(rows), HorizontalAlignment::leading(), 2), box}, Alignment::topLeading());
      });
    }
    void change(bool sourceLeaves) {
      counts[kFollower]->set(1);
      if (sourceLeaves) source->set(false);
    }
  };
  for (const bool sourceLeaves : {false, true}) {
    SCOPED_TRACE(sourceLeaves ? "the source leaves in the same turn" : "the source stays");
    List list;
    show(list.root(), LongList::kSize);
    list.change(sourceLeaves);
    settle();

    List fresh;
    fresh.firstCount = 1;
    fresh.sourceAtFirst = !sourceLeaves;
    EXPECT_EQ(host().dump(), ViewHost(fresh.root(), LongList::kSize).dump());
  }
}

// A component that leaves a body built again below a body that stands disappears with its state;
// the components of the rows not looked at keep theirs.
TEST_F(ProportionalUpdates, ADetailThatLeavesBelowAListThatStandsDisappearsAndItsSiblingsKeepTheirState) {
  constexpr int kRows = 50;
  std::vector<std::optional<State<bool>>> open(kRows);
  std::vector<std::optional<State<int>>> notes(kRows);
  std::vector<int> gone;
  auto detail = [&](int i) {
    return component("Detail", [&, i](Component& c) {
      notes[static_cast<std::size_t>(i)] = c.state("notes", 0);
      c.onDisappear([&gone, i] { gone.push_back(i); });
      return text("notes " + std::to_string(**notes[static_cast<std::size_t>(i)]));
    });
  };
  show(component("List",
                 [&](Component&) {
                   std::vector<View> rows;
                   for (int i = 0; i < kRows; ++i) {
                     rows.push_back(component("Row", [&, i](Component& c) {
                       open[static_cast<std::size_t>(i)] = c.state("open", false);
                       if (!**open[static_cast<std::size_t>(i)]) return text("row " + std::to_string(i));
                       return vStack({text("row " + std::to_string(i)), detail(i)});
                     }));
                   }
                   return vStack(std::move(rows));
                 }),
       {300, 2000});
  open[5]->set(true);
  open[9]->set(true);
  settle();
  notes[5]->set(1);
  notes[9]->set(2);
  settle();
  ASSERT_TRUE(testing::textNode(host().dump(), "notes 2").contains("frame"));

  open[5]->set(false);
  settle();
  EXPECT_EQ(gone, std::vector<int>{5});
  EXPECT_EQ(host().lastBuildStats().componentsVisited, 2) << "the list and the closed row";
  notes[9]->set(3);
  settle();
  EXPECT_TRUE(testing::textNode(host().dump(), "notes 3").contains("frame")) << "the open detail still lives";
  open[9]->set(false);
  settle();
  open[9]->set(true);
  settle();
  EXPECT_EQ(gone, (std::vector<int>{5, 9}));
  EXPECT_EQ(**notes[9], 0) << "opened again, the detail starts afresh";
  EXPECT_TRUE(testing::textNode(host().dump(), "notes 0").contains("frame"));
}

// What a geometry reader builds hangs off no body: it leaves with the reader, though the body
// that held the reader held no other component before or after.
TEST_F(ProportionalUpdates, AComponentAGeometryReaderBuiltLeavesWithTheReader) {
  std::optional<State<bool>> reading;
  int gone = 0;
  show(component("Holder", [&](Component& c) {
    reading = c.state("reading", true);
    if (!**reading) return text("none");
    return geometryReader([&](Size) {
      return component("Inside", [&](Component& inside) {
        inside.onDisappear([&] { ++gone; });
        return text("inside");
      });
    });
  }));
  ASSERT_EQ(gone, 0);
  reading->set(false);
  settle();
  EXPECT_EQ(gone, 1);
}

// A text field is a component whose handlers are new functions on every build: built again
// with its row, or beside a row that changed, it keeps its placed views, focused or not.
TEST_F(ProportionalUpdates, ARowHoldingATextFieldKeepsTheFieldsPlacedViews) {
  struct Case {
    const char* name;
    bool focused;
    int changedRow;  // the field's own row is row 0
  };
  const std::vector<Case> cases = {
      {"its own row built again", false, 0},
      {"its own row built again while it has the focus", true, 0},
      {"a sibling row changed", false, 1},
      {"a sibling row changed while it has the focus", true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::optional<State<int>>> counts(2);
    std::optional<State<std::string>> name;
    show(component("Rows",
                   [&](Component&) {
                     std::vector<View> rows;
                     rows.push_back(component("Row", [&](Component& r) {
                       counts[0] = r.state("count", 0);
                       name = r.state<std::string>("name", "ada");
                       return hStack({text(std::to_string(**counts[0])).frame(40, 20), textField("name", *name)});
                     }));
                     rows.push_back(component("Row", [&](Component& r) {
                       counts[1] = r.state("count", 0);
                       return text(std::to_string(**counts[1])).frame(40, 20);
                     }));
                     return vStack(std::move(rows));
                   }),
         {300, 200});
    if (c.focused) {
      const Rect field = frame("name");
      host().pointer({PointerPhase::down, {field.x + 5, field.y + 5}});
      host().pointer({PointerPhase::up, {field.x + 5, field.y + 5}});
      settle();
    }
    std::vector<std::shared_ptr<const RenderNode>> shown;
    host().setOnPresented([&](std::shared_ptr<const RenderNode> t) { shown.push_back(std::move(t)); });
    counts[static_cast<std::size_t>(c.changedRow)]->set(1);
    settle();
    ASSERT_EQ(shown.size(), 2u);
    const RenderNode* before = placedComponent(*shown[0], "textField");
    const RenderNode* after = placedComponent(*shown[1], "textField");
    ASSERT_TRUE(before && after);
    EXPECT_EQ(after, before) << "the field's placed view is the one placed before";
    // The rows' component and stack, the changed row and its label; the field's row stack when
    // the field's row changed.
    EXPECT_LE(host().lastLayoutStats().viewsPlaced, 6);
    if (c.focused) {
      EXPECT_TRUE(host().type("!"));
      settle();
      EXPECT_NE(name->get().find('!'), std::string::npos) << "the kept field still takes typing";
    }
  }
}

// Handlers are matched by where they sit, not by what they hold: a rebuilt view with another
// set of handlers is another view.
TEST_F(ProportionalUpdates, AViewThatGainsOrLosesAHandlerIsLaidOutAgain) {
  std::optional<State<int>> version;
  std::vector<std::string> heard;
  show(component("Switching", [&](Component& c) {
    version = c.state("version", 0);
    View label = text("Press").frame(100, 40);
    if (**version == 1) return label.onTap([&] { heard.push_back("tap"); });
    return label.onTap([&] { heard.push_back("old tap"); }).onHover([&](bool) { heard.push_back("hover"); });
  }));
  version->set(1);
  settle();
  EXPECT_GT(host().lastLayoutStats().viewsPlaced, 0);
  host().pointer({PointerPhase::moved, {100, 50}});
  host().pointer({PointerPhase::down, {100, 50}});
  host().pointer({PointerPhase::up, {100, 50}});
  EXPECT_EQ(heard, std::vector<std::string>{"tap"});
}


// The placed children of a long list, held in chunks: each change, wherever it falls among the
// chunks, shows in the list it was made to and in no copy made before it, and so does what the
// children hold between them, worked out before the change.
TEST(PlacedChildrenChunks, EditsShowInTheirOwnListAndNotInACopy) {
  auto placedAt = [](double x) {
    RenderNode n;
    n.frame.x = x;
    if (x == 3) n.holds = kHoldsPreferenceValue;
    return n;
  };
  auto heldByEach = [](const PlacedChildren& list) {
    std::uint8_t all = 0;
    for (const RenderNode& n : list) all |= n.holds;
    return all;
  };
  auto xs = [](const PlacedChildren& list) {
    std::vector<double> out;
    for (const RenderNode& n : list) out.push_back(n.frame.x);
    return out;
  };
  const std::size_t count = 2 * PlacedChildren::kChunkSize + 6;
  const std::size_t inSecond = PlacedChildren::kChunkSize + PlacedChildren::kChunkSize / 2;
  struct Case {
    const char* name;
    std::function<void(PlacedChildren&)> change;
    std::function<void(std::vector<double>&)> expected;
  };
  const double last = static_cast<double>(count - 1);
  const std::vector<Case> cases = {
      {"replace in the second chunk", [&](PlacedChildren& l) { l.replace(inSecond, placedAt(-1)); },
       [&](std::vector<double>& v) { v[inSecond] = -1; }},
      {"change the last child in place", [&](PlacedChildren& l) { l.at(count - 1).frame.x = -2; },
       [&](std::vector<double>& v) { v[count - 1] = -2; }},
      {"a child in the second chunk comes to hold a focus", [&](PlacedChildren& l) { l.at(inSecond).holds = kHoldsAutofocus; },
       [](std::vector<double>&) {}},
      {"insert at a chunk's end", [&](PlacedChildren& l) { l.insert(PlacedChildren::kChunkSize - 1, placedAt(-3)); },
       [](std::vector<double>& v) { v.insert(v.begin() + PlacedChildren::kChunkSize - 1, -3); }},
      {"append past the last chunk", [&](PlacedChildren& l) { for (int i = 0; i < 30; ++i) l.emplace_back(placedAt(-4)); },
       [](std::vector<double>& v) { v.insert(v.end(), 30, -4); }},
      {"erase every third", [](PlacedChildren& l) { l.eraseIf([](const RenderNode& n) { return static_cast<int>(n.frame.x) % 3 == 0; }); },
       [](std::vector<double>& v) { std::erase_if(v, [](double x) { return static_cast<int>(x) % 3 == 0; }); }},
      {"edit every child", [](PlacedChildren& l) { for (RenderNode& n : l.edit()) n.frame.x += 1000; },
       [](std::vector<double>& v) { for (double& x : v) x += 1000; }},
      {"share a child from the copy", [&](PlacedChildren& l) { PlacedChildren c = l; l.clear(); l.shareFrom(c, count - 1); },
       [&](std::vector<double>& v) { v = {last}; }},
      {"replace the one child that held what the list holds", [&](PlacedChildren& l) { l.replace(3, placedAt(-5)); },
       [](std::vector<double>& v) { v[3] = -5; }},
      {"replace more children than are held beside the chunks",
       [&](PlacedChildren& l) { for (std::size_t i = 0; i < count; i += 2) l.replace(i, placedAt(-6)); },
       [&](std::vector<double>& v) { for (std::size_t i = 0; i < count; i += 2) v[i] = -6; }},
      {"replace one child twice, then change it in place",
       [&](PlacedChildren& l) {
         l.replace(inSecond, placedAt(-7));
         l.replace(inSecond, placedAt(-8));
         l.at(inSecond).frame.x = -9;
       },
       [&](std::vector<double>& v) { v[inSecond] = -9; }},
      {"replace, then append and share", [&](PlacedChildren& l) {
         l.replace(1, placedAt(-10));
         l.emplace_back(placedAt(-11));
         const PlacedChildren c = l;
         l.shareFrom(c, 1);
       },
       [](std::vector<double>& v) { v[1] = -10; v.push_back(-11); v.push_back(-10); }},
      {"replace, then edit every child", [&](PlacedChildren& l) {
         l.replace(count - 1, placedAt(-12));
         for (RenderNode& n : l.edit()) n.frame.x += 1000;
       },
       [&](std::vector<double>& v) { v[count - 1] = -12; for (double& x : v) x += 1000; }},
      {"a copy of a changed list changed apart", [&](PlacedChildren& l) {
         l.replace(1, placedAt(-13));
         PlacedChildren c = l;
         c.replace(1, placedAt(-14));
         c.at(2).frame.x = -15;
         c.replace(3, placedAt(-16));
       },
       [](std::vector<double>& v) { v[1] = -13; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlacedChildren list;
    for (std::size_t i = 0; i < count; ++i) list.emplace_back(placedAt(static_cast<double>(i)));
    const PlacedChildren copy = list;
    const std::vector<double> before = xs(list);
    const std::uint8_t heldBefore = list.holds();
    ASSERT_EQ(heldBefore, kHoldsPreferenceValue);
    std::vector<double> expected = before;
    c.change(list);
    c.expected(expected);
    // However many children change, each read looks through no more than a few patches.
    EXPECT_LE(list.patchCount(), PlacedChildren::kMostPatches);
    EXPECT_EQ(xs(list), expected);
    EXPECT_EQ(list.holds(), heldByEach(list));
    EXPECT_EQ(copy.holds(), heldBefore) << "the copy made before the change";
    ASSERT_EQ(list.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(list[i].frame.x, expected[i]) << i;
    EXPECT_EQ(xs(copy), before) << "the copy made before the change";
  }
}

// A long stack's own child views, held in chunks: a copy with some views changed, wherever they
// fall among the chunks and however many they are, holds them there and every other as it was,
// sharing with the list it was made from each chunk from a place on which no view changed; the
// list it was made from, and a copy made before, stay as they were.
TEST(ViewChunks, ACopyWithViewsChangedSharesEveryOtherChunk) {
  const std::size_t count = 2 * ViewChunks::kChunkSize + 6;
  std::vector<View> views;
  for (std::size_t i = 0; i < count; ++i) views.push_back(spacer(static_cast<double>(i)));
  const ViewChunks list(views);
  std::vector<std::size_t> everyOther;
  for (std::size_t i = 0; i < count; i += 2) everyOther.push_back(i);
  const std::vector<std::vector<std::size_t>> cases = {
      {0}, {ViewChunks::kChunkSize - 1}, {ViewChunks::kChunkSize}, {count - 1}, {1, 17, 33}, everyOther};
  for (const std::vector<std::size_t>& changed : cases) {
    SCOPED_TRACE(changed.size() == 1 ? std::to_string(changed.front()) : std::to_string(changed.size()) + " views");
    const View replacement = text("changed");
    ViewChunks::ReplacedViews replaced;
    for (std::size_t i : changed) replaced.emplace_back(i, replacement);
    const ViewChunks copy = list.with(replaced);
    const ViewChunks later = copy.with({{changed.front(), text("later")}, {count - 2, text("later")}});
    ASSERT_EQ(copy.size(), count);
    const std::vector<View> all = copy.toVector();
    ASSERT_EQ(all.size(), count);
    for (std::size_t i = 0; i < count; ++i) {
      const bool isChanged = std::find(changed.begin(), changed.end(), i) != changed.end();
      EXPECT_EQ(&list[i].node(), &views[i].node()) << "the list it was made from, at " << i;
      EXPECT_EQ(&copy[i].node(), isChanged ? &replacement.node() : &views[i].node()) << i;
      EXPECT_EQ(&all[i].node(), &copy[i].node()) << i;
      // Views held beside the chunks leave the chunks shared past them; too many to be held so,
      // they are put into copies of their chunks, shared no more.
      const std::size_t from = changed.size() > ViewChunks::kMostPatches ? i - i % ViewChunks::kChunkSize : i;
      const bool changedFromHere = std::any_of(changed.begin(), changed.end(), [&](std::size_t j) {
        return j >= from && j < ViewChunks::chunkEnd(i);
      });
      EXPECT_EQ(copy.sharesChunkAt(list, i), !changedFromHere) << i;
      EXPECT_EQ(list.sharesChunkAt(copy, i), !changedFromHere) << i;
      const bool laterChanged = i == changed.front() || i == count - 2;
      EXPECT_EQ(&later[i].node() == &copy[i].node(), !laterChanged) << "a copy of the copy, at " << i;
    }
  }
  EXPECT_THROW(list.with({{count, text("past the end")}}), std::out_of_range);
}

// ---- Components built from inputs

// What a row shows, handed down by its list. The press handler forwards to the list's owner,
// whichever build made it, and the build's number only tells the test which inputs a body ran
// with: neither is compared.
struct RowInputs {
  std::string label;
  int value = 0;
  int build = 0;
  std::function<void(const std::string&)> onPress{};
  bool operator==(const RowInputs& other) const { return label == other.label && value == other.value; }
};

const EnvironmentKey<int> kTint{"tint", 0};

// A list component of rows built from inputs; each row holds a badge, a plain component of its
// own state.
struct InputList {
  std::vector<RowInputs> rows;
  std::map<std::string, int> tints;  // a row's own environment value, by label
  Runs runs;
  std::map<std::string, std::vector<int>> ranWith;  // the builds each row's body ran with
  std::map<std::string, State<int>> marks, badges;
  std::optional<State<int>> build;
  std::vector<std::string> pressed;

  explicit InputList(int count) {
    for (int i = 0; i < count; ++i) rows.push_back({"row " + std::to_string(i), i});
  }

  View badge(const std::string& label) {
    return component("Badge", [this, label](Component& c) {
      ++runs[label + " badge"];
      State<int> n = c.state("n", 0);
      badges.insert_or_assign(label, n);
      return text("#" + std::to_string(*n)).frame(30, 16);
    });
  }

  View row(const RowInputs& inputs) {
    return component("InputRow", inputs, [this](Component& c, const RowInputs& in) {
      ++runs[in.label];
      ranWith[in.label].push_back(in.build);
      State<int> mark = c.state("mark", 0);
      marks.insert_or_assign(in.label, mark);
      const int tint = c.environment().get(kTint);
      return hStack({text(in.label), text(std::to_string(in.value)), text("*" + std::to_string(*mark)),
                     text("tint " + std::to_string(tint)), badge(in.label)},
                    VerticalAlignment::center(), 4)
          .onTap([onPress = in.onPress, label = in.label] { onPress(label); });
    });
  }

  View root() {
    return component("InputList", [this](Component& c) {
      build = c.state("build", 0);
      ++runs["list"];
      std::vector<View> views;
      for (RowInputs r : rows) {
        r.build = **build;
        r.onPress = [this](const std::string& label) { pressed.push_back(label); };
        View v = row(r);
        if (auto t = tints.find(r.label); t != tints.end()) v = v.environment(kTint, t->second);
        views.push_back(v.id(r.label));
      }
      return vStack(std::move(views), HorizontalAlignment::leading(), 1);
    });
  }

  // Builds the list again, as its owner would after a change of what it lists.
  void rebuild() const { build->set(**build + 1); }
  // The rows whose bodies ran since `before`, by label.
  std::vector<std::string> ranSince(const Runs& before) const {
    std::vector<std::string> ran;
    for (const auto& [name, count] : runs) {
      auto it = before.find(name);
      if (name != "list" && count != (it == before.end() ? 0 : it->second)) ran.push_back(name);
    }
    return ran;
  }
};

// A list built again runs the bodies of the rows whose inputs changed (and so of the plain
// components they build) and of no other; rows
// built from equal inputs keep the views placed last time, wherever the list now puts them, and
// the host shows what a host built afresh from the same rows shows.
TEST_F(ProportionalUpdates, AListBuiltAgainRunsOnlyTheRowsWhoseInputsChanged) {
  struct Case {
    const char* name;
    std::function<void(InputList&)> edit;
    std::vector<std::string> ran;
  };
  const std::vector<Case> cases = {
      {"nothing changed", [](InputList&) {}, {}},
      {"one row's value", [](InputList& l) { l.rows[7].value = 70; }, {"row 7", "row 7 badge"}},
      {"two rows' values",
       [](InputList& l) { l.rows[2].value = 20, l.rows[9].value = 90; },
       {"row 2", "row 2 badge", "row 9", "row 9 badge"}},
      {"two rows swap places", [](InputList& l) { std::swap(l.rows[3], l.rows[4]); }, {}},
      {"a row added", [](InputList& l) { l.rows.push_back({"row 12", 12}); }, {"row 12", "row 12 badge"}},
      {"a row removed", [](InputList& l) { l.rows.erase(l.rows.begin() + 5); }, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InputList list(12);
    show(list.root(), {300, 400});
    std::vector<std::shared_ptr<const RenderNode>> shown;
    host().setOnPresented([&](std::shared_ptr<const RenderNode> t) { shown.push_back(std::move(t)); });
    const Runs before = list.runs;
    c.edit(list);
    list.rebuild();
    settle();
    EXPECT_EQ(list.runs.at("list"), 2);
    EXPECT_EQ(list.ranSince(before), c.ran);
    EXPECT_EQ(host().lastBuildStats().bodiesRun, 1 + static_cast<int>(c.ran.size()));
    if (c.ran.empty() && list.rows.size() == 12 && list.rows[3].label == "row 3") {
      ASSERT_EQ(shown.size(), 2u);
      EXPECT_EQ(shown[1], shown[0]) << "every placed view is kept";
      EXPECT_EQ(host().lastLayoutStats().viewsPlaced, 0);
    }
    InputList fresh(0);
    fresh.rows = list.rows;
    ViewHost freshHost(fresh.root(), {300, 400});
    EXPECT_EQ(host().dump(), freshHost.dump());
  }
}

// The placed row of each label under the list's stack of `root`, a tree the list showed.
std::map<std::string, const RenderNode*> placedRows(const RenderNode& root) {
  const RenderNode* n = &root;
  while (std::string_view(n->node->kind()) != "vStack") n = &n->children.front();
  std::map<std::string, const RenderNode*> rows;
  for (const RenderNode& row : n->children) {
    const RenderNode* label = &row;
    while (std::string_view(label->node->kind()) != "text") label = &label->children.front();
    rows.emplace(dumpNode(*label)["text"].get<std::string>(), &row);
  }
  return rows;
}

// A list's body that runs again builds every row's views anew; those equal to the ones placed
// last time (the rows whose inputs did not change, and that stay where they were) keep their
// very placed views, so layout places and measures only the rows that changed or moved, and
// the rows kept call the handlers of the newest build.
TEST_F(ProportionalUpdates, AListBuiltAgainPlacesOnlyTheRowsThatChangedOrMoved) {
  struct Case {
    const char* name;
    std::function<void(InputList&)> edit;
    std::vector<std::string> placedAgain;  // the rows not kept, of those before and after
  };
  const std::vector<Case> cases = {
      {"nothing changed", [](InputList&) {}, {}},
      {"one row's value", [](InputList& l) { l.rows[7].value = 70; }, {"row 7"}},
      {"two rows swap places", [](InputList& l) { std::swap(l.rows[3], l.rows[4]); }, {"row 3", "row 4"}},
      {"a row added at the end", [](InputList& l) { l.rows.push_back({"row 12", 12}); }, {"row 12"}},
      {"the last row removed", [](InputList& l) { l.rows.pop_back(); }, {"row 11"}},
      {"a row removed in the middle",
       [](InputList& l) { l.rows.erase(l.rows.begin() + 9); },
       {"row 9", "row 10", "row 11"}},
  };
  // Scrolling, as long lists do: offered no height, the rows are offered what they were
  // whatever their count, and a row added or removed below moves none above it.
  const auto atTop = [](View list) { return scrollView(std::move(list)); };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InputList list(12);
    show(atTop(list.root()), {300, 400});
    std::vector<std::shared_ptr<const RenderNode>> shown;
    host().setOnPresented([&](std::shared_ptr<const RenderNode> t) { shown.push_back(std::move(t)); });
    c.edit(list);
    list.rebuild();
    settle();
    ASSERT_EQ(shown.size(), 2u);
    const auto before = placedRows(*shown[0]);
    const auto after = placedRows(*shown[1]);
    std::vector<std::string> placedAgain;
    for (const auto& [label, row] : before) {
      const auto it = after.find(label);
      if (it == after.end() || it->second != row) placedAgain.push_back(label);
    }
    for (const auto& [label, row] : after)
      if (!before.contains(label)) placedAgain.push_back(label);
    std::sort(placedAgain.begin(), placedAgain.end());
    std::vector<std::string> expected = c.placedAgain;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(placedAgain, expected);
    // A row is a dozen views: the rows placed again, and the path down to them.
    EXPECT_LE(host().lastLayoutStats().viewsPlaced, 6 + 14 * static_cast<int>(expected.size()));
    EXPECT_LE(host().lastLayoutStats().textsSet, 2 * static_cast<int>(expected.size()));

    InputList fresh(0);
    fresh.rows = list.rows;
    ViewHost freshHost(atTop(fresh.root()), {300, 400});
    EXPECT_EQ(host().dump(), freshHost.dump());
    // A kept row calls the handler its newest build holds.
    list.pressed.clear();
    const Rect row = testing::frameOf(testing::textNode(host().dump(), "row 1"));
    host().pointer({PointerPhase::down, {row.x + 1, row.y + 1}});
    host().pointer({PointerPhase::up, {row.x + 1, row.y + 1}});
    EXPECT_EQ(list.pressed, std::vector<std::string>{"row 1"});
  }
}

// A row its list skipped keeps the newest inputs it was handed: when its own state changes, its
// body runs with them, however many builds of the list it sat out; a change below it runs only
// the component that changed. Its handlers forward to the list's owner all along.
TEST_F(ProportionalUpdates, AStateChangeInASkippedRowRunsItWithItsNewestInputs) {
  struct Case {
    const char* name;
    bool badge;        // the badge's state changes, not the row's
    bool sameTurn;     // in the turn the list is built again for the last time
    std::vector<std::string> ran;
    std::vector<int> rowRanWith;
  };
  const std::vector<Case> cases = {
      {"the row's state, a later turn", false, false, {"row 5", "row 5 badge"}, {0, 3}},
      {"the row's state, in the list's last build", false, true, {"row 5", "row 5 badge"}, {0, 3}},
      {"its badge's state, a later turn", true, false, {"row 5 badge"}, {0}},
      {"its badge's state, in the list's last build", true, true, {"row 5 badge"}, {0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InputList list(8);
    show(list.root(), {300, 300});
    for (int i = 0; i < 2; ++i) {
      list.rebuild();
      settle();
    }
    const Runs before = list.runs;
    list.rebuild();
    if (!c.sameTurn) settle();
    (c.badge ? list.badges : list.marks).at("row 5").set(1);
    settle();
    EXPECT_EQ(list.ranSince(before), c.ran);
    EXPECT_EQ(list.ranWith.at("row 5"), c.rowRanWith);
    EXPECT_TRUE(testing::textNode(host().dump(), c.badge ? "#1" : "*1").contains("frame"));

    const Rect row = testing::frameOf(testing::textNode(host().dump(), "row 6"));
    host().pointer({PointerPhase::down, {row.x + 1, row.y + 1}});
    host().pointer({PointerPhase::up, {row.x + 1, row.y + 1}});
    EXPECT_EQ(list.pressed, std::vector<std::string>{"row 6"});
  }
}

// Equal inputs are not enough: a row whose environment changed runs again, and only the rows
// the change reaches.
TEST_F(ProportionalUpdates, AnEnvironmentChangeRunsTheRowsItReaches) {
  struct Case {
    const char* name;
    std::function<void(InputList&, ViewHost&)> change;
    std::vector<std::string> ran;
  };
  const std::vector<Case> cases = {
      {"the host's environment",
       [](InputList&, ViewHost& h) {
         Environment dark;
         dark.appearance = Appearance::dark;
         h.setEnvironment(dark);
       },
       {"row 0", "row 0 badge", "row 1", "row 1 badge", "row 2", "row 2 badge"}},
      {"one row's own value",
       [](InputList& l, ViewHost&) {
         l.tints["row 1"] = 2;
         l.rebuild();
       },
       {"row 1", "row 1 badge"}},
      {"one row's own value set again alike",
       [](InputList& l, ViewHost&) {
         l.tints["row 1"] = 1;
         l.rebuild();
       },
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InputList list(3);
    list.tints["row 1"] = 1;
    show(list.root(), {300, 200});
    const Runs before = list.runs;
    c.change(list, host());
    settle();
    EXPECT_EQ(list.ranSince(before), c.ran);
    const std::string tint = "tint " + std::to_string(list.tints["row 1"]);
    EXPECT_TRUE(testing::textNode(host().dump(), tint).contains("frame")) << tint;
  }
}

}  // namespace
}  // namespace ui::proportional_update_test
