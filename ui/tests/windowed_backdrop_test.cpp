// A windowed list's backdrop behind a run of rows: one shape drawn as a stack's background draws
// it, whichever rows of the run are built, at any scale and scroll position; and placed only
// while the run meets the window.

#include <gtest/gtest.h>

#include <cairo.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "graphics/gobject_handles.h"
#include "ui/component.h"
#include "ui/scroll.h"
#include "ui/shape_view.h"
#include "ui/tests/channel_gap.h"
#include "ui/tests/host_fixture.h"
#include "ui/windowed_list.h"

namespace ui::windowed_backdrop_test {
namespace {

constexpr Size kViewport{200, 300};
constexpr int kRows = 60;
// The run on the backdrop.
constexpr std::size_t kFirst = 2;
constexpr std::size_t kLast = 50;
// Rows whose edges fall between device pixels at both scales.
const std::vector<double> kHeights{37.3, 41.7, 39.45};
// The run's rows within the tile: its margin and padding.
constexpr double kRowInset = 15.5;

struct Row {
  std::string id;
  double height = 0;
  bool operator==(const Row&) const = default;
};

std::vector<Row> rows() {
  std::vector<Row> out;
  for (int i = 0; i < kRows; ++i) out.push_back({"row " + std::to_string(i), kHeights[static_cast<std::size_t>(i) % 3]});
  return out;
}

// A small mark at the leading end of a clear row as wide as it is offered: the backdrop shows
// around it.
View rowView(const Row& r) {
  FlexibleFrame whole;
  whole.maxWidth = kInfinity;
  whole.minHeight = whole.maxHeight = r.height;
  whole.alignment = Alignment::leading();
  return fillRect(Color::rgb(0.2, 0.3, 0.6)).frame(20, 12).frame(whole).accessibilityLabel(r.id);
}

// A translucent tile with a hairline edge, inset from the list's sides.
View tileShape() {
  StrokeStyle hair;
  hair.lineWidth = 0.5;
  const Shape shape = Shape::roundedRectangle(14);
  return fill(shape, Color::rgb(0.85, 0.4, 0.3, 0.45))
      .overlay(strokeBorder(shape, Color::rgb(0, 0, 0, 0.3), hair))
      .padding(EdgeInsets::horizontal(12));
}

// The rows in a plain scroll view, the run in a stack of its own, inset, with the tile as its
// background.
View wholeTile(State<double> position) {
  const std::vector<Row> all = rows();
  std::vector<View> column, run;
  for (std::size_t i = 0; i < all.size(); ++i) {
    if (i >= kFirst && i <= kLast) {
      run.push_back(rowView(all[i]));
      if (i == kLast) {
        column.push_back(vStack(std::move(run), HorizontalAlignment::leading(), 0)
                             .padding(EdgeInsets::horizontal(kRowInset))
                             .background(tileShape()));
      }
    } else {
      column.push_back(rowView(all[i]));
    }
  }
  return scrollView(vStack(std::move(column), HorizontalAlignment::leading(), 0), position);
}

View windowedTile(State<double> position) {
  return windowedList<Row>(
      rows(), [](const Row& r) { return r.id; }, rowView,
      {.alignment = HorizontalAlignment::leading(), .backdrop = RowsBackdrop{kFirst, kLast, tileShape(), kRowInset}},
      [](const Row& r) { return std::to_string(r.height); }, position);
}

std::vector<std::uint32_t> pixels(const ViewHost& host, double scale) {
  graphics::SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(kViewport.width * scale),
                                                          static_cast<int>(kViewport.height * scale)));
  {
    graphics::CairoPtr cr(cairo_create(surface.get()));
    host.draw(cr.get(), scale);
  }
  return pixelsOf(surface.get());
}

class WindowedBackdrop : public testing::HostTest {};

// Scrolled so that the run's first rows are out of the window, or its last, or all of it is
// in sight: the tile drawn behind the rows the list built is the tile drawn whole, with no seam
// where its rows meet, and its edges where the whole tile's are; the run's rows stand inset
// within it as the whole tile's do.
TEST_F(WindowedBackdrop, TheTileBehindARunIsTheTileDrawnWholeWhicheverRowsAreBuilt) {
  std::optional<State<double>> wholeAt, windowedAt;
  ViewHost whole(component("Whole",
                           [&](Component& c) {
                             wholeAt = c.state("position", 0.0);
                             return wholeTile(*wholeAt);
                           }),
                 kViewport);
  show(component("Windowed",
                 [&](Component& c) {
                   windowedAt = c.state("position", 0.0);
                   return windowedTile(*windowedAt);
                 }),
       kViewport);
  settle();
  struct Case {
    const char* name;
    double position;
    bool firstBuilt;  // whether the run's first row is placed
  };
  const Case cases[] = {
      {"the run's top in sight", 0, true},
      {"its top edge just out of sight", 95.5, true},
      {"its first rows far above the window", 900.25, false},
      {"its bottom edge in sight, its top long gone", 1760.6, false},
      {"scrolled to the end, the rows after the run in sight", 1e9, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    wholeAt->set(c.position);
    windowedAt->set(c.position);
    settle();
    settle();
    EXPECT_EQ(shows("row " + std::to_string(kFirst)), c.firstBuilt);
    EXPECT_FALSE(shows("row " + std::to_string(kRows - 1)) && shows("row 0")) << "the list is windowed";
    for (const double scale : {1.0, 2.0}) {
      EXPECT_LE(largestChannelGap(pixels(host(), scale), pixels(whole, scale)), 1) << "at scale " << scale;
    }
  }
}

// A run wholly above or below the window places no backdrop; a run that meets it places one.
TEST_F(WindowedBackdrop, IsPlacedOnlyWhileTheRunMeetsTheWindow) {
  std::optional<State<double>> at;
  struct Case {
    const char* name;
    std::size_t first, last;
    double position;
    bool placed;
  };
  const Case cases[] = {
      {"a run in sight", 0, 3, 0, true},
      {"a run far below the window", 40, 59, 0, false},
      {"a run far above it", 0, 5, 1e9, false},
      {"a run reaching into it from far above", 0, 55, 1e9, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    show(component("Windowed",
                   [&](Component& comp) {
                     at = comp.state("position", c.position);
                     return windowedList<Row>(
                         rows(), [](const Row& r) { return r.id; }, rowView,
                         {.backdrop = RowsBackdrop{c.first, c.last, tileShape().accessibilityLabel("tile")}}, {}, *at);
                   }),
         kViewport);
    settle();
    settle();
    EXPECT_EQ(shows("tile"), c.placed);
  }
}

}  // namespace
}  // namespace ui::windowed_backdrop_test
