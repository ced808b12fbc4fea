// A burst of updates that each name rows never seen before, faster than the rows that leave fade
// out: what a row playing its removal keeps alive, what the host's layout memory keeps for it,
// and what the burst shows.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/virtual_clock.h"
#include "ui/animation.h"
#include "ui/internal/node.h"
#include "ui/shape_view.h"
#include "ui/text_view.h"
#include "ui/transition.h"
#include "ui/view_host.h"

namespace ui::leaving_rows_test {
namespace {

const Size kSize{160, 100};
constexpr int kRows = 12;  // of an update: the first five show, the last four lie well below the clip
constexpr int kShown = 5;
constexpr int kFarBelow = 8;
constexpr double kRowHeight = 20;
constexpr int kUpdates = 16;
constexpr double kApart = 0.05;  // seconds between updates
const Animation kFade = Animation::linear(1);

// The views built for one update: the root, handed on to the host, and the rest held weakly.
struct Built {
  View root;
  std::vector<std::weak_ptr<const Node>> shownRows, hiddenRows;
  std::weak_ptr<const Node> list;
};

Built update(int round) {
  Built b;
  std::vector<View> rows;
  for (int i = 0; i < kRows; ++i) {
    const std::string name = "r" + std::to_string(round) + "-" + std::to_string(i);
    View content = hStack({text(name), fill(Shape::rectangle(), Color::hex(0xff3b30)).frame(12, 12)});
    View row = content.frame(kSize.width, kRowHeight, Alignment::leading()).transition(Transition::opacity()).id(name);
    // Rows just below the clip may play their removal, as whoever draws around it may show them.
    std::vector<std::weak_ptr<const Node>>* held = i < kShown ? &b.shownRows : i >= kFarBelow ? &b.hiddenRows : nullptr;
    if (held) held->insert(held->end(), {row.node().weak_from_this(), content.node().weak_from_this()});
    rows.push_back(std::move(row));
  }
  View list = vStack(std::move(rows), HorizontalAlignment::leading(), 0);
  b.list = list.node().weak_from_this();
  b.root = list.frame(kSize.width, kSize.height, Alignment::topLeading()).clipped();
  return b;
}

int alive(const std::vector<std::weak_ptr<const Node>>& nodes) {
  int n = 0;
  for (const auto& w : nodes) n += w.expired() ? 0 : 1;
  return n;
}

class LeavingRows : public ::testing::Test {
 protected:
  // Shows updates 1 to kUpdates, kApart apart, each with the fade.
  void churn(ViewHost& host, std::vector<Built>& built) {
    for (int round = 1; round <= kUpdates; ++round) {
      built.push_back(update(round));
      host.setRoot(std::move(built.back().root), Transaction{kFade, false});
      host.flush();
      ASSERT_TRUE(clock_.advance(platform::seconds(kApart)));
    }
  }
  void advance(double seconds) { ASSERT_TRUE(clock_.advance(platform::seconds(seconds))); }

  platform::VirtualClock clock_;
};

TEST_F(LeavingRows, ARowThatLeftKeepsItsOwnViewsAliveNotTheTreeItLeft) {
  std::vector<Built> built{update(0)};
  ViewHost host(std::move(built.front().root), kSize);
  churn(host, built);
  ASSERT_TRUE(host.isMoving());
  const Built& last = built.back();
  ASSERT_EQ(alive(last.shownRows), 2 * kShown) << "the rows shown are held by the tree shown";
  for (std::size_t u = 0; u + 1 < built.size(); ++u) {
    SCOPED_TRACE("update " + std::to_string(u));
    EXPECT_EQ(alive(built[u].shownRows), 2 * kShown) << "a row fading out draws from its views";
    EXPECT_EQ(alive(built[u].hiddenRows), 0) << "rows that could not show keep nothing";
    EXPECT_TRUE(built[u].list.expired()) << "the tree a row left goes";
  }
  advance(1.5);
  ASSERT_FALSE(host.isMoving());
  for (std::size_t u = 0; u + 1 < built.size(); ++u) EXPECT_EQ(alive(built[u].shownRows), 0) << "update " << u;
}

TEST_F(LeavingRows, TheLayoutMemoryKeepsNothingForRowsThatLeft) {
  std::vector<Built> built{update(0)};
  ViewHost host(std::move(built.front().root), kSize);
  churn(host, built);
  ASSERT_TRUE(host.isMoving());
  // The same tree shown by a host that never showed another.
  const ViewHost fresh(update(kUpdates).root, kSize);
  const std::size_t needed = fresh.layoutMemory().viewsKept;
  // Views of the update before stay known until a later layout sweeps them out: one tree's worth.
  EXPECT_LE(host.layoutMemory().viewsKept, 2 * needed);
  EXPECT_LE(host.layoutMemory().slots, 3 * needed) << "the slots of rows that left are taken again";
}

TEST_F(LeavingRows, ABurstShowsWhatAHostKeepingNothingShows) {
  std::vector<Built> built{update(0)};
  ViewHost host(built.front().root, kSize);
  ViewHost afresh(built.front().root, kSize);
  afresh.setReuse(Reuse::none);
  for (int round = 1; round <= kUpdates; ++round) {
    const Built next = update(round);
    for (ViewHost* h : {&host, &afresh}) {
      h->setRoot(next.root, Transaction{kFade, false});
      h->flush();
    }
    advance(kApart);
    SCOPED_TRACE(round);
    ASSERT_EQ(host.dump(), afresh.dump());
    ASSERT_EQ(host.rasterize(1).pixels, afresh.rasterize(1).pixels);
  }
  for (const double step : {0.3, 0.3, 0.6}) {
    advance(step);
    EXPECT_EQ(host.dump(), afresh.dump());
    EXPECT_EQ(host.rasterize(2).pixels, afresh.rasterize(2).pixels);
  }
}

}  // namespace
}  // namespace ui::leaving_rows_test
