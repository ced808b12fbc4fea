// What resolving an update of a list whose body keeps its unchanged rows as the very views it
// built costs: the components looked at, the bodies run and the views made grow with the rows
// that changed, moved or came, not with the list; and the host then shows, draws and answers
// taps as a host given the same rows from the start does.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/component.h"
#include "ui/shape_view.h"
#include "ui/tests/channel_gap.h"
#include "ui/tests/host_fixture.h"
#include "ui/text_view.h"

namespace ui::kept_rows_work_test {
namespace {

constexpr Size kSize{260, 640};
constexpr int kRows = 40;
constexpr double kRowHeight = 15;

FlexibleFrame fullWidth() {
  FlexibleFrame f;
  f.maxWidth = kInfinity;
  f.alignment = Alignment::leading();
  return f;
}

struct RowModel {
  std::string key;
  std::string text;
  friend bool operator==(const RowModel&, const RowModel&) = default;
};

std::vector<RowModel> startingRows() {
  std::vector<RowModel> rows;
  for (int i = 0; i < kRows; ++i) rows.push_back({"k" + std::to_string(i), "row " + std::to_string(i)});
  return rows;
}

// A list whose body runs at every update and, as a session list does, hands on each row whose
// model is unchanged as the very view it built last time; a holder around it, whose state the
// update sets, builds it anew each time. A row is a component of its model holding one of its own
// (a badge); it reads the foreground colour it is built in, sets its own font, and takes taps,
// which tell its key. A tint, when given, is set around the list by the holder or above the rows
// by the list.
struct KeptList {
  std::vector<RowModel> rows = startingRows();
  std::optional<Color> tintAround, tintAbove;
  std::vector<std::string> tapped;
  std::optional<State<int>> update;
  std::shared_ptr<std::map<std::string, std::pair<RowModel, View>>> built =
      std::make_shared<std::map<std::string, std::pair<RowModel, View>>>();

  static View badge(const std::string& key) {
    return component("Badge", key, [](Component&, const std::string&) {
      return fill(Shape::circle(), Color::hex(0x30d158)).frame(8, 8);
    });
  }

  View row(const RowModel& m) {
    return component("Row", m,
                     [this](Component& c, const RowModel& model) {
                       const bool grey = c.environment().foreground == Color::hex(0x808080);
                       const std::string key = model.key;
                       return hStack({badge(model.key), text(model.text + (grey ? " (grey)" : ""))},
                                     VerticalAlignment::center(), 4)
                           .font(Font::system(11))
                           .frame(std::nullopt, kRowHeight, Alignment::leading())
                           .onTap([this, key] { tapped.push_back(key); });
                     })
        .frame(fullWidth())
        .id(m.key);
  }

  View list() {
    return component("List", [this](Component&) {
      std::vector<View> views;
      std::map<std::string, std::pair<RowModel, View>> now;
      for (const RowModel& m : rows) {
        auto last = built->find(m.key);
        View v = last != built->end() && last->second.first == m ? last->second.second : row(m);
        now.insert_or_assign(m.key, std::make_pair(m, v));
        views.push_back(std::move(v));
      }
      *built = std::move(now);
      View stack = vStack(std::move(views), HorizontalAlignment::leading(), 0);
      if (tintAbove) stack = stack.foregroundColor(*tintAbove);
      return stack.padding(4).frame(kSize.width, kSize.height, Alignment::topLeading());
    });
  }

  View root() {
    return component("Holder", [this](Component& c) {
      update = c.state("update", 0);
      return tintAround ? list().foregroundColor(*tintAround) : list();
    });
  }

  void apply(const std::function<void(KeptList&)>& edit) {
    edit(*this);
    update->set(**update + 1);
  }
};

class KeptRowsWork : public testing::HostTest {
 protected:
  // What a host given `list`'s rows from the start shows: the same dump and pixels, and a tap on
  // each row reaches that row.
  void expectShownAsFresh(KeptList& list) {
    KeptList fresh;
    fresh.rows = list.rows;
    fresh.tintAround = list.tintAround;
    fresh.tintAbove = list.tintAbove;
    const ViewHost freshHost(fresh.root(), kSize);
    EXPECT_EQ(host().dump(), freshHost.dump());
    EXPECT_EQ(largestChannelGap(host().rasterize(2), freshHost.rasterize(2)), 0);
    list.tapped.clear();
    for (std::size_t i = 0; i < list.rows.size(); ++i) {
      const Point p{20, 4 + kRowHeight * (static_cast<double>(i) + 0.5)};
      host().pointer({PointerPhase::down, p});
      host().pointer({PointerPhase::up, p});
    }
    std::vector<std::string> keys;
    for (const RowModel& m : list.rows) keys.push_back(m.key);
    EXPECT_EQ(list.tapped, keys);
  }
};

TEST_F(KeptRowsWork, AnUpdateLooksAtTheRowsItChangedOrMovedAndShowsWhatAFreshHostShows) {
  struct Case {
    const char* name;
    std::function<void(KeptList&)> edit;
    int visited;  // components looked at: the holder, the list, each row met anew or in another
                  // place, and the badge of each row built anew
    int run;      // bodies run: the holder, the list, and each row and badge built anew
  };
  const std::vector<Case> cases = {
      {"nothing changed", [](KeptList&) {}, 2, 2},
      {"one row's text", [](KeptList& l) { l.rows[17].text = "row 17 changed"; }, 4, 3},
      {"a row added at the end", [](KeptList& l) { l.rows.push_back({"new", "a new row"}); }, 4, 4},
      {"a row added at the top",
       [](KeptList& l) { l.rows.insert(l.rows.begin(), RowModel{"new", "a new row"}); },
       2 + 2 + kRows, 4},
      {"the last row removed", [](KeptList& l) { l.rows.pop_back(); }, 2, 2},
      {"two rows swapped", [](KeptList& l) { std::swap(l.rows[3], l.rows[30]); }, 2 + 2, 2},
      {"a row moved two places down",
       [](KeptList& l) { std::rotate(l.rows.begin() + 5, l.rows.begin() + 6, l.rows.begin() + 8); },
       2 + 3, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KeptList list;
    show(list.root(), kSize);
    list.apply(c.edit);
    settle();
    const ViewHost::BuildStats stats = host().lastBuildStats();
    EXPECT_EQ(stats.componentsVisited, c.visited);
    EXPECT_EQ(stats.bodiesRun, c.run);
    expectShownAsFresh(list);
  }
}

// Nothing changed: the list's body resolves to the very views it resolved to before, with no view
// made to hold them, and the host shows the tree it placed.
TEST_F(KeptRowsWork, AnUpdateThatChangesNothingMakesNoViewAndPlacesNothing) {
  KeptList list;
  show(list.root(), kSize);
  list.apply([](KeptList&) {});
  settle();
  EXPECT_EQ(host().lastBuildStats().viewsMade, 0);
  EXPECT_EQ(host().lastLayoutStats().viewsPlaced, 0);
  expectShownAsFresh(list);
}

// A kept row is handed on unvisited only where it sees the environment it was built in: a colour
// set anew around the list or above its rows reaches every row's body.
TEST_F(KeptRowsWork, RowsKeptAsBuiltStillSeeAnEnvironmentThatChangedAboveThem) {
  const Color dark = Color::hex(0x202020), grey = Color::hex(0x808080);
  struct Case {
    const char* name;
    std::function<void(KeptList&, std::optional<Color>)> tint;
    std::optional<Color> before, after;
  };
  const auto around = [](KeptList& l, std::optional<Color> c) { l.tintAround = c; };
  const auto above = [](KeptList& l, std::optional<Color> c) { l.tintAbove = c; };
  const std::vector<Case> cases = {
      {"a tint set around the list", around, std::nullopt, grey},
      {"the tint around the list changed", around, dark, grey},
      {"a tint set above the rows", above, std::nullopt, grey},
      {"the tint above the rows changed", above, dark, grey},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KeptList list;
    c.tint(list, c.before);
    show(list.root(), kSize);
    list.apply([&](KeptList& l) { c.tint(l, c.after); });
    settle();
    EXPECT_EQ(host().lastBuildStats().bodiesRun, 2 + 2 * kRows) << "every row and badge sees the colour";
    EXPECT_TRUE(testing::textNode(host().dump(), "row 0 (grey)").contains("frame"));
    expectShownAsFresh(list);
  }
}

}  // namespace
}  // namespace ui::kept_rows_work_test
