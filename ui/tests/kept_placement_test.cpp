// What a rebuild keeps of the placed tree where the views around a change stand: a geometry reader
// offered the size it had, building views equal to those it built, keeps what was placed of them
// (and the components it built, and the newest handlers); a long stack whose one row changed
// places that row and takes over the others as they were placed, moving down only the rows below
// a row that grew; and the move from one tree to the next walks only what was placed anew.
// Counted, not timed: the host counts the views it places and walks, and the trees it shows tell
// which placed views are the very ones shown before. After every change the host shows what a
// host built afresh shows.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/component.h"
#include "ui/internal/node.h"
#include "ui/shape_view.h"
#include "ui/tests/host_fixture.h"
#include "ui/text_view.h"

namespace ui::kept_placement_test {
namespace {

constexpr Size kSize{300, 400};
constexpr int kRows = 60;

// A list of sixty rows in a scroll view, as a session list is: each row is a component whose text
// can change and grow to two lines, and every third row lies under a gesture layer that a geometry
// reader builds for the row's width (a component with state of its own and a tap handler).
struct List {
  std::vector<std::string> texts;
  std::map<int, int> readerBuilds;    // how often each row's reader built its layer
  std::map<int, int> layerBodies;     // how often each layer's body ran
  std::map<int, int> layersGone;      // how often each layer disappeared
  std::vector<std::string> tapped;
  std::optional<State<int>> build;

  List() {
    for (int i = 0; i < kRows; ++i) texts.push_back("row " + std::to_string(i));
  }

  View layer(int row) {
    return component("Layer", row, [this](Component& c, const int& i) {
      ++layerBodies[i];
      c.onDisappear([this, i] { ++layersGone[i]; });
      return fillRect(Color::clear()).contentShape(Shape::rectangle()).onTap([this, i] {
        tapped.push_back("layer " + std::to_string(i));
      });
    });
  }

  View row(int i, const std::string& shown) {
    return component("Row", shown, [this, i](Component&, const std::string& s) {
      View content = text(s).font(Font::system(11)).frame(260, std::nullopt, Alignment::leading()).padding(2);
      if (i % 3 != 0) return content;
      return content.overlay(geometryReader([this, i](Size) {
        ++readerBuilds[i];
        return layer(i);
      }));
    });
  }

  View root() {
    return component("List", [this](Component& c) {
      build = c.state("build", 0);
      std::vector<View> rows;
      for (int i = 0; i < kRows; ++i) rows.push_back(row(i, texts[i]).id(std::to_string(i)));
      return scrollView(vStack(std::move(rows), HorizontalAlignment::leading(), 1));
    });
  }
};

// The placed rows of a tree shown, top to bottom: the children of the list's stack.
std::vector<const RenderNode*> placedRows(const RenderNode& root) {
  const RenderNode* n = &root;
  while (std::string_view(n->node->kind()) != "vStack") n = &n->children.front();
  std::vector<const RenderNode*> rows;
  for (const RenderNode& row : n->children) rows.push_back(&row);
  return rows;
}

// The content a row's reader placed, found below the row.
const RenderNode* readerContent(const RenderNode& row) {
  if (std::string_view(row.node->kind()) == "geometryReader") return &row.children.front();
  for (const RenderNode& c : row.children)
    if (const RenderNode* found = readerContent(c)) return found;
  return nullptr;
}

class KeptPlacement : public testing::HostTest {
 protected:
  List list;
  std::vector<std::shared_ptr<const RenderNode>> shown;

  void showList() {
    show(list.root(), kSize);
    host().setOnPresented([this](std::shared_ptr<const RenderNode> t) { shown.push_back(std::move(t)); });
  }
  // Builds the list again, each row handed its text, with `animation` if any.
  void rebuild(std::optional<Animation> animation = std::nullopt) {
    if (animation)
      list.build->set(**list.build + 1, *animation);
    else
      list.build->set(**list.build + 1);
    settle();
  }
  void expectAsAFreshHostShows() {
    List fresh;
    fresh.texts = list.texts;
    ViewHost freshHost(fresh.root(), kSize);
    EXPECT_EQ(host().dump(), freshHost.dump());
  }
};

// A change of one row's text: its size stays, or it grows a line. The row is placed again and
// the rows above it are the very views placed before; so are those below while it keeps its
// height, and when it grows they are placed again lower down. Every reader kept keeps its
// layer's placed views and the layer component, whose body does not run again.
TEST_F(KeptPlacement, AChangedRowIsPlacedAloneAndOnlyTheRowsBelowMoveWhenItGrows) {
  struct Case {
    const char* name;
    std::string text;
    bool grows;
  };
  const std::vector<Case> cases = {
      {"same height", "row 30 changed", false},
      {"taller", "row 30, now long enough to wrap onto a second line of the list's narrow column", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    list = List();
    shown.clear();
    showList();
    const std::map<int, int> bodies = list.layerBodies;
    list.texts[30] = c.text;
    rebuild();
    ASSERT_EQ(shown.size(), 2u);
    const auto before = placedRows(*shown[0]);
    const auto after = placedRows(*shown[1]);
    ASSERT_EQ(after.size(), before.size());
    for (int i = 0; i < kRows; ++i) {
      SCOPED_TRACE(i);
      const bool placedAgain = i == 30 || (c.grows && i > 30);
      EXPECT_EQ(after[i] == before[i], !placedAgain);
      if (i % 3 == 0 && i != 30) {
        ASSERT_NE(readerContent(*after[i]), nullptr);
        EXPECT_EQ(readerContent(*after[i]) == readerContent(*before[i]), !placedAgain);
      }
    }
    EXPECT_EQ(after[31]->frame.y > before[31]->frame.y, c.grows);
    // The row is a few views under a path of a few: nowhere near the list's hundreds.
    const int rowsPlaced = c.grows ? kRows - 30 : 1;
    EXPECT_LE(host().lastLayoutStats().viewsPlaced, 12 + 10 * rowsPlaced);
    EXPECT_EQ(list.layerBodies, bodies) << "no layer was built again";
    EXPECT_TRUE(list.layersGone.empty());
    expectAsAFreshHostShows();
  }
}

// A reader kept as placed hands input to the handlers of the newest build of what it built.
TEST_F(KeptPlacement, AKeptReadersLayerTakesTheTap) {
  showList();
  list.texts[7] = "row 7 changed";
  rebuild();
  const Rect row = testing::frameOf(testing::textNode(host().dump(), "row 3"));
  host().pointer({PointerPhase::down, {row.x + 4, row.y + 4}});
  host().pointer({PointerPhase::up, {row.x + 4, row.y + 4}});
  EXPECT_EQ(list.tapped, std::vector<std::string>{"layer 3"});
}

// A reader kept in its place whose content changes builds it once in the rebuild and places it,
// and what it built before leaves; offered another size, it builds for that size.
TEST_F(KeptPlacement, AReaderThatBuildsSomethingElsePlacesItOnce) {
  int version = 0;
  int bodies = 0;
  int gone = 0;
  std::optional<State<int>> unrelated;
  std::optional<State<double>> width;
  const auto readerRow = [&](double given) {
    return component("ReaderRow", given, [&](Component&, const double& w) {
      return geometryReader([&](Size size) {
               const std::string key = "v" + std::to_string(version) + " at " + std::to_string(static_cast<int>(size.width));
               return component("Built", key, [&](Component& inside, const std::string& k) {
                        ++bodies;
                        inside.onDisappear([&] { ++gone; });
                        return text(k);
                      }).id(key);
             }).frame(w, 20);
    });
  };
  show(component("Holder", [&](Component& c) {
    unrelated = c.state("unrelated", 0);
    width = c.state("width", 200.0);
    return vStack({text("unrelated " + std::to_string(**unrelated)), readerRow(**width)});
  }));
  ASSERT_EQ(bodies, 1);
  // Nothing of the reader changes: it keeps what it placed, and what it built rests.
  unrelated->set(1);
  settle();
  EXPECT_EQ(bodies, 1);
  EXPECT_EQ(gone, 0);
  EXPECT_LE(host().lastLayoutStats().viewsPlaced, 4);
  // What it builds changes: built once, placed, the old one gone.
  version = 1;
  unrelated->set(2);
  settle();
  EXPECT_EQ(bodies, 2);
  EXPECT_EQ(gone, 1);
  EXPECT_TRUE(testing::textNode(host().dump(), "v1 at 200").contains("frame"));
  // Another size: built for it.
  width->set(150);
  settle();
  EXPECT_EQ(bodies, 3);
  EXPECT_EQ(gone, 2);
  EXPECT_TRUE(testing::textNode(host().dump(), "v1 at 150").contains("frame"));
}

// In an animated rebuild the move from one tree to the next walks and compares the views placed
// anew (the changed row and the path down to it), not the rows taken over as placed, readers
// and all.
TEST_F(KeptPlacement, AnAnimatedChangeOfOneRowWalksOnlyWhatWasPlacedAnew) {
  showList();
  list.texts[45] = "row 45 changed";
  rebuild(Animation::easeInOut(0.3));
  const ViewHost::MotionStats stats = host().lastMotionStats();
  EXPECT_FALSE(stats.indexedWhole);
  EXPECT_GT(stats.viewsCompared, 0);
  EXPECT_LE(stats.viewsCompared, 20);
  EXPECT_LE(stats.viewsWalked, 20);
  advance(1);
  expectAsAFreshHostShows();
}

}  // namespace
}  // namespace ui::kept_placement_test
