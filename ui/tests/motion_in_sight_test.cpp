// A long list scrolled in a short viewport, a row added or taken away at its top with an
// animation: every row below moves, but only those in sight play their motion. The rest take
// their end at once, so the frames of the animation cost what shows, not the length of the list;
// and a row that comes into sight moves in from where it was.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/component.h"
#include "ui/scroll.h"
#include "ui/shape_view.h"
#include "ui/tests/host_fixture.h"

namespace ui::motion_in_sight_test {
namespace {

constexpr double kRowHeight = 20;
constexpr Size kViewport{200, 100};  // five rows

std::string rowName(int i) { return "row " + std::to_string(i); }

// Rows of a few views each, one above the other in a scroll view: row `i` stands at i × 20 until
// a row is added above it (then one slot lower) or row 0 is taken away (one slot higher). Each
// row clips its own content, as a card does: a clip that moves with its row bounds nothing of
// what the list shows.
class LongList {
 public:
  explicit LongList(int rows) : rows_(rows) {}
  std::optional<State<int>> change;  // 1: a row added at the top; -1: row 0 taken away

  View view() {
    return component("List", [this](Component& c) {
      change = c.state("change", 0);
      std::vector<View> rows;
      const int now = **change;
      if (now > 0) rows.push_back(row("added"));
      for (int i = now < 0 ? 1 : 0; i < rows_; ++i) rows.push_back(row(rowName(i)));
      return scrollView(vStack(std::move(rows), HorizontalAlignment::leading(), 0), c.state("position", 0.0))
          .frame(kViewport.width, kViewport.height);
    });
  }

 private:
  static View row(const std::string& name) {
    return zStack({fillRect(Color::rgb(0.2, 0.3, 0.4)),
                   hStack({fill(Shape::circle(), Color::rgb(0.9, 0.3, 0.1)).frame(8, 8),
                           fillRect(Color::rgb(0.8, 0.8, 0.8)).frame(60, 6)})})
        .frame(kViewport.width, kRowHeight)
        .clipShape(Shape::roundedRectangle(4))
        .accessibilityLabel(name)
        .id(name);
  }
  int rows_;
};

class MotionInSight : public testing::HostTest {
 protected:
  void showList(int rows) {
    list_ = std::make_unique<LongList>(rows);
    show(list_->view(), kViewport);
    settle();
  }
  LongList& list() { return *list_; }

 private:
  std::unique_ptr<LongList> list_;
};

// The views a frame of the animation presents are those of the rows in sight, whatever the
// length of the list: the same at 60 rows and at 200, and about what six rows hold.
TEST_F(MotionInSight, AFrameOfAnArrivalPresentsTheRowsInSightAlone) {
  struct Case {
    int rows;
    int presented = 0;
  };
  std::vector<Case> cases = {{60}, {200}};
  for (Case& c : cases) {
    SCOPED_TRACE(c.rows);
    showList(c.rows);
    list().change->set(1, Animation::easeInOut(0.5));
    settle();
    advance(0.1);
    ASSERT_TRUE(host().isAnimating());
    c.presented = host().lastMotionStats().viewsPresented;
    EXPECT_GT(c.presented, 0);
    // A row is about ten views: the six rows in sight and the one pushed out of it, with the
    // ways to them.
    EXPECT_LE(c.presented, 8 * 10) << "views presented by a frame";
    advance(1);
    EXPECT_FALSE(host().isAnimating());
  }
  EXPECT_EQ(cases[0].presented, cases[1].presented);
}

// Where rows are shown half-way through the animation: in sight they are on their way; out of
// sight they are where they go; one that comes into sight comes from where it was, below.
TEST_F(MotionInSight, RowsOutOfSightAreWhereTheyGoAndRowsComingIntoSightMoveFromWhereTheyWere) {
  struct Case {
    const char* name;
    int change;
    const char* row;
    double from;  // the row's top before
    double to;    // and after
    bool moving;  // half-way, between the two
  };
  const std::vector<Case> cases = {
      {"added: a row in sight moves down", 1, "row 1", 20, 40, true},
      {"added: a row pushed out of sight moves out", 1, "row 4", 80, 100, true},
      {"added: a row out of sight is where it goes", 1, "row 30", 600, 620, false},
      {"taken away: a row coming into sight moves in", -1, "row 5", 100, 80, true},
      {"taken away: a row out of sight is where it goes", -1, "row 30", 600, 580, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    showList(60);
    EXPECT_DOUBLE_EQ(frame(c.row).y, c.from);
    list().change->set(c.change, Animation::linear(1));
    settle();
    advance(0.5);
    const double y = frame(c.row).y;
    if (c.moving) {
      EXPECT_GT(y, std::min(c.from, c.to));
      EXPECT_LT(y, std::max(c.from, c.to));
    } else {
      EXPECT_DOUBLE_EQ(y, c.to);
    }
    advance(1);
    EXPECT_DOUBLE_EQ(frame(c.row).y, c.to);
  }
}

}  // namespace
}  // namespace ui::motion_in_sight_test
