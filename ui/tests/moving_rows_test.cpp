// Rows that an animated change moves down a list (a row arrived above them) land on a new place
// within a device pixel at every frame of a spring. Drawn on whole device pixels while their
// place moves, they are painted from their layers from the motion's second frame on; each frame
// is what a host that keeps nothing draws of the same moment, and at rest every row stands where
// it was placed.

#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "graphics/gobject_handles.h"
#include "ui/component.h"
#include "ui/scroll.h"
#include "ui/shape_view.h"
#include "ui/tests/host_fixture.h"
#include "ui/text_view.h"
#include "ui/windowed_list.h"

namespace ui::moving_rows_test {
namespace {

// Rows a little over twenty points apart, so that no row stands on whole pixels at scale 2.
constexpr double kRowHeight = 20.3;
constexpr Size kViewport{160, 100};  // five rows
constexpr double kScale = 2;
constexpr double kFrame = 1.0 / 60;
constexpr int kRows = 30;
// A layer painted onto what lies beneath rounds an antialiased edge a level of a channel apart
// from each view painted onto it, and two where two rows' layers share a pixel. A row a part of
// a pixel off is tens of levels apart.
constexpr int kRounding = 2;

// A card of a few views, its content clipped to its outline, known by its name.
View row(const std::string& name) {
  return zStack({fill(Shape::roundedRectangle(5), Color::rgb(0.2, 0.3, 0.4)),
                 hStack({fill(Shape::circle(), Color::rgb(0.9, 0.3, 0.1)).frame(8, 8),
                         text(name).foregroundColor(Color::white(1))})},
                Alignment::leading())
      .frame(kViewport.width, kRowHeight)
      .clipShape(Shape::roundedRectangle(5))
      .accessibilityLabel(name)
      .id(name);
}

// How the rows are held: each makes the list of the rows named.
using Holder = std::function<View(std::vector<std::string>, Component&)>;

// A list of rows where one arrives at the top when `arrived` is set.
View listOf(const Holder& holder, std::optional<State<bool>>& arrived) {
  return component("List", [&holder, &arrived](Component& c) {
    arrived = c.state("arrived", false);
    std::vector<std::string> names;
    if (**arrived) names.push_back("arrived");
    for (int i = 0; i < kRows; ++i) names.push_back("row " + std::to_string(i));
    return holder(std::move(names), c);
  });
}

std::vector<std::uint32_t> pixelsOf(ViewHost& host) {
  const int w = static_cast<int>(kViewport.width * kScale), h = static_cast<int>(kViewport.height * kScale);
  graphics::SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
  {
    graphics::CairoPtr cr(cairo_create(surface.get()));
    host.draw(cr.get(), kScale);
  }
  cairo_surface_flush(surface.get());
  const int stride = cairo_image_surface_get_stride(surface.get());
  const unsigned char* data = cairo_image_surface_get_data(surface.get());
  std::vector<std::uint32_t> out;
  for (int y = 0; y < h; ++y) {
    const auto* line = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    out.insert(out.end(), line, line + w);
  }
  return out;
}

// The largest difference of one channel of one pixel between two drawings of one size.
int largestGap(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
  if (a.size() != b.size()) return 256;
  int most = 0;
  for (std::size_t i = 0; i < a.size(); ++i)
    for (int shift = 0; shift < 32; shift += 8)
      most = std::max(most, std::abs(static_cast<int>((a[i] >> shift) & 0xff) - static_cast<int>((b[i] >> shift) & 0xff)));
  return most;
}

class MovingRows : public testing::HostTest {
 protected:
  // The switches of the host that keeps what it drew and of the host that keeps nothing.
  std::optional<State<bool>> arrived, arrivedAfresh;
};

// A spring brings a row in at the list's top: from the motion's third frame only that row is
// drawn afresh (it may still change) and every row that only moves is painted from its layer.
// Each frame, checked against itself drawn afresh, is also what a host of its own that keeps
// nothing draws of the same moment; at rest the rows stand where they were placed.
TEST_F(MovingRows, RowsMovedByASpringArePaintedFromTheirLayersAndShowWhatAHostKeepingNothingDraws) {
  struct Case {
    const char* name;
    Holder holder;
    double position;  // how far the rows are scrolled up
  };
  const auto scrolled = [](double position) {
    return [position](std::vector<std::string> names, Component& c) {
      std::vector<View> rows;
      for (const std::string& name : names) rows.push_back(row(name));
      return scrollView(vStack(std::move(rows), HorizontalAlignment::leading(), 0), c.state("position", position));
    };
  };
  const Case cases[] = {
      {"a scroll view at its top", scrolled(0), 0},
      {"a scroll view scrolled by a part of a point", scrolled(17.3), 17.3},
      {"a windowed list",
       [](std::vector<std::string> names, Component&) {
         return windowedList<std::string>(std::move(names), [](const std::string& name) { return name; }, row,
                                          {.expectedViewportHeight = kViewport.height, .estimatedRowHeight = kRowHeight});
       },
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    show(listOf(c.holder, arrived), kViewport);
    host().setReuse(Reuse::checked);
    ViewHost afresh(listOf(c.holder, arrivedAfresh), kViewport);
    afresh.setReuse(Reuse::none);
    settle();
    pixelsOf(host());
    pixelsOf(host());
    arrived->set(true, Animation::spring(0.5, 0.8));
    arrivedAfresh->set(true, Animation::spring(0.5, 0.8));
    settle();
    int frames = 0;
    for (; host().isAnimating() && frames < 120; ++frames) {
      SCOPED_TRACE(frames);
      advance(kFrame);
      const std::vector<std::uint32_t> shown = pixelsOf(host());
      EXPECT_LE(host().lastDrawnApart().largestGap, kRounding) << "the same frame drawn afresh";
      EXPECT_LE(largestGap(shown, pixelsOf(afresh)), kRounding) << "a host that keeps nothing";
      const DrawStats stats = host().lastDrawStats();
      EXPECT_GE(stats.rowsDrawnAfresh + stats.layersPainted, 5) << "the rows in sight";
      if (frames >= 2 && host().isAnimating()) {
        EXPECT_LE(stats.rowsDrawnAfresh, 1);
      }
    }
    EXPECT_GT(frames, 10) << "the spring plays over many frames";
    EXPECT_FALSE(host().isAnimating());
    // At rest, a row stands where it was placed, a part of a pixel off the whole pixels it moved on.
    EXPECT_NEAR(frame("row 1").y, 2 * kRowHeight - c.position, 1e-9);
    EXPECT_LE(largestGap(pixelsOf(host()), pixelsOf(afresh)), kRounding);
    EXPECT_LE(host().lastDrawnApart().largestGap, kRounding);
  }
}

}  // namespace
}  // namespace ui::moving_rows_test
