// What a host update of a long list costs the layout, counted rather than timed: the views placed
// anew and the sizes worked out anew grow with the rows that changed, not with the list, and the
// window then shows, and takes the pointer, exactly where a window given the same rows from the
// start does. The window shows its first twenty rows or so, where most changes fall.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/virtual_clock.h"
#include "ui/component.h"
#include "ui/shape_view.h"
#include "ui/text_view.h"
#include "ui/window_hosting.h"

namespace ui::update_work_test {
namespace {

constexpr Size kSize{300, 400};
constexpr int kRows = 60;

struct Row {
  int key;
  std::string text;
};

// Sixty rows in a scroll view, as a session list is: each a component of its text, set in a
// font of its own (a view that hands its children another environment), beside a button that
// takes the pointer where the text does not.
struct Rows {
  std::vector<Row> rows;
  std::optional<State<int>> build;

  Rows() {
    for (int i = 0; i < kRows; ++i) rows.push_back({i, "row " + std::to_string(i)});
  }

  static View row(const Row& r) {
    return component("Row", r.text, [](Component&, const std::string& s) {
      return hStack({text(s).frame(220, std::nullopt, Alignment::leading()),
                     fillRect(Color::hex(0x0a84ff)).frame(14, 14).onTap([] {}),
                     spacer()},
                    VerticalAlignment::top(), 4)
          .padding(2)
          .font(Font::system(11));
    });
  }

  View root() {
    return component("Rows", [this](Component& c) {
      build = c.state("build", 0);
      std::vector<View> views;
      for (const Row& r : rows) views.push_back(row(r).id(std::to_string(r.key)));
      return scrollView(vStack(std::move(views), HorizontalAlignment::leading(), 1));
    });
  }
};

// Whether two windows take the pointer at the same points, over a grid finer than a row.
void expectSameHitRegion(const WindowHosting& a, const WindowHosting& b) {
  for (double y = 0.5; y < kSize.height; y += 3) {
    for (double x = 0.5; x < kSize.width; x += 5) {
      ASSERT_EQ(a.hitRegion().contains({x, y}), b.hitRegion().contains({x, y})) << "at " << x << ", " << y;
    }
  }
}

TEST(ListUpdateWork, EachUpdatePlacesAndMeasuresOnlyWhatItChangedAndShowsWhatAFreshLayoutShows) {
  const std::string taller = "a row now long enough to wrap onto a second line of the list's narrow column of text";
  struct Case {
    const char* name;
    std::function<void(std::vector<Row>&)> edit;
    int rowsPlaced;    // rows placed anew: changed, new, or moved down by a row that grew
    int rowsMeasured;  // rows whose sizes are worked out anew: a row moved keeps its sizes
  };
  const std::vector<Case> cases = {
      {"no row", [](std::vector<Row>&) {}, 0, 0},
      {"one row", [](std::vector<Row>& r) { r[12].text = "row 12 changed"; }, 1, 1},
      {"fifteen rows",
       [](std::vector<Row>& r) {
         for (int i = 2; i < kRows; i += 4) r[i].text += " changed";
       },
       15, 15},
      {"one row taller, those below it moved", [&](std::vector<Row>& r) { r[10].text = taller; }, kRows - 10, 1},
      // A new row is asked its least, its most and its share.
      {"a row added at the end", [](std::vector<Row>& r) { r.push_back({kRows, "row added"}); }, 1, 3},
      {"the last row removed", [](std::vector<Row>& r) { r.pop_back(); }, 0, 0},
  };
  // The list's own path down to its rows: the scroll view and its stack.
  constexpr int kPath = 4;
  // A row is some ten views.
  constexpr int kPerRow = 11;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::VirtualClock clock;
    Rows list;
    auto host = std::make_shared<ViewHost>(list.root(), kSize);
    WindowHosting window(host);
    c.edit(list.rows);
    list.build->set(**list.build + 1);
    ASSERT_TRUE(clock.advance(platform::Duration::zero()));
    const LayoutStats stats = host->lastLayoutStats();
    EXPECT_LE(stats.viewsPlaced, kPath + kPerRow * c.rowsPlaced);
    EXPECT_LE(stats.sizesMeasured, kPath + kPerRow * c.rowsMeasured);
    EXPECT_LE(stats.textsSet, 2 * c.rowsMeasured);

    Rows fresh;
    fresh.rows = list.rows;
    WindowHosting freshWindow(std::make_shared<ViewHost>(fresh.root(), kSize));
    EXPECT_EQ(window.dump(), freshWindow.dump());
    expectSameHitRegion(window, freshWindow);
  }
}

// A view that hands its children another environment makes it from the one it is given: when
// the host's changes, or another host lays out the very same views in another environment,
// what the children are placed with follows, through views nested in one another.
TEST(ListUpdateWork, AnEnvironmentHandedDownFollowsTheOneGiven) {
  platform::VirtualClock clock;
  const auto makeRoot = [] {
    return vStack({text("coloured, in the host's font")
                       .foregroundColor(Color(Rgba{0.2, 0.2, 0.2, 1}, Rgba{0.8, 0.8, 0.8, 1}))
                       .environment("unrelated", [](Environment&) {}),
                   text("in its own font").font(Font::system(15))});
  };
  Environment dark;
  dark.appearance = Appearance::dark;
  Environment larger;
  larger.font = Font::system(20);
  Environment darkAndLarger = larger;
  darkAndLarger.appearance = Appearance::dark;
  const View root = makeRoot();
  ViewHost host(root, {300, 100});
  const base::Json light = host.dump();
  const std::vector<std::pair<const char*, Environment>> steps = {
      {"dark", dark}, {"light again", {}}, {"a larger font", larger}, {"dark and larger", darkAndLarger}};
  Environment before;
  for (const auto& [name, env] : steps) {
    SCOPED_TRACE(name);
    host.setEnvironment(env);
    ASSERT_TRUE(clock.advance(platform::Duration::zero()));
    EXPECT_EQ(host.dump(), ViewHost(makeRoot(), {300, 100}, env).dump());
    EXPECT_EQ(host.dump() != light, !(env == Environment{}));
    // The very same views laid out at once by another host, in the environment before.
    const ViewHost other(root, {300, 100}, before);
    EXPECT_EQ(other.dump(), ViewHost(makeRoot(), {300, 100}, before).dump());
    before = env;
  }
}

}  // namespace
}  // namespace ui::update_work_test
