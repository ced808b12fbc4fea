// Reordering and showing or hiding sources on the manage page, and the settings patches.
#include <gtest/gtest.h>

#include "apps/desktop/native/statusdock/store.h"
#include "apps/desktop/native/statusdock/tests/case_name.h"
#include "apps/desktop/native/statusdock/tests/harness.h"
#include "platform/virtual_clock.h"

namespace statusdock {
namespace {

using namespace std::chrono_literals;
using testing::Announcements;
using testing::CapturedOutput;
using Ids = std::vector<std::string>;

MBView viewWithRows(const Ids& ids, const Ids& hiddenIds = {}) {
  MBView v;
  for (const auto& id : ids) {
    const bool hidden = std::find(hiddenIds.begin(), hiddenIds.end(), id) != hiddenIds.end();
    v.manage.push_back(MBManageRow{id, "logo", "T " + id, "", "", hidden});
  }
  v.settings.order = ids;
  v.settings.hidden = hiddenIds;
  return v;
}

class ManageTest : public ::testing::Test {
 protected:
  Ids rowIds() const {
    Ids ids;
    for (const auto& row : store.manageRows()) ids.push_back(row.id);
    return ids;
  }
  const MBManageRow& row(const std::string& id) const {
    for (const auto& r : store.view.get()->manage) {
      if (r.id == id) return r;
    }
    throw std::logic_error("no row " + id);
  }

  platform::VirtualClock clock;
  CapturedOutput output;
  Bridge bridge = output.bridge();
  Fmt fmt{[] { return Date{}; }};
  MenubarStore store{bridge, fmt};
};

struct MoveCase {
  const char* name;
  const char* dragged;
  const char* target;
  std::optional<Ids> draft;
};

class DragTest : public ManageTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(DragTest, DraggedRowTakesTheTargetsIndex) {
  store.apply(viewWithRows({"a", "b", "c", "d"}));
  store.move(GetParam().dragged, GetParam().target);
  EXPECT_EQ(store.draftOrder.get(), GetParam().draft);
  EXPECT_TRUE(output.out.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, DragTest,
                         ::testing::Values(MoveCase{"Down", "a", "c", Ids{"b", "c", "a", "d"}},
                                           MoveCase{"Up", "d", "b", Ids{"a", "d", "b", "c"}},
                                           MoveCase{"Neighbour", "b", "c", Ids{"a", "c", "b", "d"}},
                                           MoveCase{"OntoItself", "a", "a", std::nullopt},
                                           MoveCase{"UnknownDragged", "x", "a", std::nullopt},
                                           MoveCase{"UnknownTarget", "a", "x", std::nullopt}),
                         testing::CaseName());

TEST_F(ManageTest, DragWorksOnTheDraftAndAnimatesWithTheSpring) {
  store.apply(viewWithRows({"a", "b", "c", "d"}));
  Announcements drafts(store, store.draftOrder);
  store.move("a", "c");
  store.move("d", "b");  // from the draft b, c, a, d
  EXPECT_EQ(store.draftOrder.get(), (Ids{"d", "b", "c", "a"}));
  EXPECT_EQ(drafts.animations, (std::vector<std::optional<ui::Animation>>{Motion::reorder, Motion::reorder}));
}

TEST_F(ManageTest, StepMoveSwapsAndCommitsAtOnce) {
  store.apply(viewWithRows({"a", "b", "c"}));
  store.moveBy("a", -1);
  store.moveBy("c", +1);
  store.moveBy("x", +1);
  EXPECT_TRUE(output.out.empty());
  EXPECT_FALSE(store.draftOrder.get());

  store.moveBy("b", +1);
  EXPECT_EQ(store.draftOrder.get(), (Ids{"a", "c", "b"}));
  EXPECT_EQ(output.out,
            Ids{"{\"patch\":{\"order\":[\"a\",\"c\",\"b\"]},\"type\":\"settings\"}\n"});
}

TEST_F(ManageTest, CommitWithoutDraftWritesNothingAndCommitKeepsTheDraft) {
  store.apply(viewWithRows({"a", "b"}));
  store.commitOrder();
  EXPECT_TRUE(output.out.empty());
  store.move("a", "b");
  store.commitOrder();
  EXPECT_EQ(output.out.size(), 1u);
  EXPECT_EQ(store.draftOrder.get(), (Ids{"b", "a"}));
}

// Every commit sends the draft whole while there is one, also when it equals the host's order
// or the order sent just before; only a commit without a draft sends nothing.
TEST_F(ManageTest, EveryCommitSendsTheDraftWhileThereIsOne) {
  const std::string ba = "{\"patch\":{\"order\":[\"b\",\"a\",\"c\"]},\"type\":\"settings\"}\n";
  const std::string ab = "{\"patch\":{\"order\":[\"a\",\"b\",\"c\"]},\"type\":\"settings\"}\n";
  struct Step {
    enum { move, commit, hostView, confirmingView } what;
    const char* dragged = "";
    const char* target = "";
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    Ids written;
  };
  const Case cases[] = {
      {"nothing moved", {{Step::commit}}, {}},
      {"moved there and back", {{Step::move, "a", "b"}, {Step::move, "a", "b"}, {Step::commit}}, {ab}},
      {"moved once", {{Step::move, "a", "b"}, {Step::commit}}, {ba}},
      {"dropped twice before the host answers", {{Step::move, "a", "b"}, {Step::commit}, {Step::commit}}, {ba, ba}},
      {"moved back after sending", {{Step::move, "a", "b"}, {Step::commit}, {Step::move, "a", "b"}, {Step::commit}},
       {ba, ab}},
      // A row dropped on itself after an earlier reorder sends the earlier draft again.
      {"dropped on itself after a reorder", {{Step::move, "a", "b"}, {Step::commit}, {Step::move, "c", "c"}, {Step::commit}},
       {ba, ba}},
      {"dropped again after an unrelated view",
       {{Step::move, "a", "b"}, {Step::commit}, {Step::hostView}, {Step::commit}}, {ba, ba}},
      // The host's view in the draft's order ends the draft: nothing is left to send.
      {"dropped again after the host confirmed", {{Step::move, "a", "b"}, {Step::commit}, {Step::confirmingView}, {Step::commit}},
       {ba}},
  };
  for (const Case& c : cases) {
    store.apply(viewWithRows({"a", "b", "c"}));
    store.draftOrder.set(std::nullopt);
    output.out.clear();
    for (const Step& step : c.steps) {
      if (step.what == Step::move) store.move(step.dragged, step.target);
      if (step.what == Step::commit) store.commitOrder();
      if (step.what == Step::hostView) store.apply(viewWithRows({"a", "b", "c"}));
      if (step.what == Step::confirmingView) store.apply(viewWithRows({"b", "a", "c"}));
    }
    EXPECT_EQ(output.out, c.written) << c.name;
  }
}

TEST_F(ManageTest, RowsFollowTheDraftSkippingUnknownIdsAndLeavingOutNewRows) {
  store.apply(viewWithRows({"a", "b", "c", "e"}));
  EXPECT_EQ(rowIds(), (Ids{"a", "b", "c", "e"}));
  store.draftOrder.set(Ids{"c", "a", "b"});
  EXPECT_EQ(rowIds(), (Ids{"c", "a", "b"}));
  store.draftOrder.set(Ids{"x", "a", "b", "c"});
  EXPECT_EQ(rowIds(), (Ids{"a", "b", "c"}));
}

TEST_F(ManageTest, RepeatedIdsNeverBreakTheRows) {
  MBView v = viewWithRows({"a", "b", "a", "c"});
  v.manage[2].title = "second a";
  store.apply(v);
  EXPECT_EQ(rowIds(), (Ids{"a", "b", "a", "c"}));
  store.move("c", "a");  // onto the first a
  EXPECT_EQ(store.draftOrder.get(), (Ids{"c", "a", "b", "a"}));
  const auto rows = store.manageRows();
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[1].title, "T a");  // the first row with an id stands for it
  EXPECT_EQ(rows[3].title, "T a");
  store.moveBy("a", +1);
  EXPECT_EQ(store.draftOrder.get(), (Ids{"c", "b", "a", "a"}));
  store.toggleHidden(rows[1]);
  EXPECT_EQ(output.out.back(),
            "{\"patch\":{\"hidden\":[\"a\"],\"shown\":[]},\"type\":\"settings\"}\n");
}

TEST_F(ManageTest, HidingWritesAPatchUntilTheLastVisibleSourceWhichShakes) {
  store.apply(viewWithRows({"a", "b"}));
  store.toggleHidden(row("a"));
  EXPECT_EQ(output.out,
            Ids{"{\"patch\":{\"hidden\":[\"a\"],\"shown\":[]},\"type\":\"settings\"}\n"});

  store.apply(viewWithRows({"a", "b"}, {"a"}));
  store.toggleHidden(row("b"));
  EXPECT_EQ(output.out.size(), 1u);
  EXPECT_EQ(store.shakeId.get(), "b");
  ASSERT_TRUE(clock.advance(299ms));
  EXPECT_EQ(store.shakeId.get(), "b");
  ASSERT_TRUE(clock.advance(1ms));
  EXPECT_EQ(store.shakeId.get(), std::nullopt);
}

TEST_F(ManageTest, ASecondRefusalShakesOnlyUntilTheFirstTimer) {
  store.apply(viewWithRows({"a"}));
  store.toggleHidden(row("a"));
  ASSERT_TRUE(clock.advance(200ms));
  store.toggleHidden(row("a"));
  ASSERT_TRUE(clock.advance(100ms));
  EXPECT_EQ(store.shakeId.get(), std::nullopt);
}

TEST_F(ManageTest, ChangesBeforeTheHostAnswersStartFromTheSameView) {
  store.apply(viewWithRows({"a", "b", "c"}));
  store.toggleHidden(row("a"));
  store.toggleHidden(row("b"));
  ASSERT_EQ(output.out.size(), 2u);
  EXPECT_EQ(output.out[1], "{\"patch\":{\"hidden\":[\"b\"],\"shown\":[]},\"type\":\"settings\"}\n");
}

TEST_F(ManageTest, ShowingMovesTheIdAndWritesSortedListsWithoutRepeats) {
  MBView v = viewWithRows({"a", "b", "c"}, {"c"});
  v.settings.hidden = {"z", "c", "m", "z"};
  v.settings.shown = {"y", "b", "b"};
  store.apply(v);
  store.toggleHidden(row("c"));
  EXPECT_EQ(output.out,
            Ids{"{\"patch\":{\"hidden\":[\"m\",\"z\"],\"shown\":[\"b\",\"c\",\"y\"]},"
                "\"type\":\"settings\"}\n"});
}

TEST_F(ManageTest, ShowingTheOnlyRowIsNeverRefused) {
  store.apply(viewWithRows({"a"}, {"a"}));
  store.toggleHidden(row("a"));
  EXPECT_EQ(output.out.size(), 1u);
  EXPECT_EQ(store.shakeId.get(), std::nullopt);
}

TEST_F(ManageTest, WithoutAViewNothingHappens) {
  store.toggleHidden(MBManageRow{"a", "", "", "", "", false});
  store.move("a", "b");
  store.moveBy("a", 1);
  EXPECT_TRUE(output.out.empty());
  EXPECT_FALSE(store.draftOrder.get());
}

}  // namespace
}  // namespace statusdock
