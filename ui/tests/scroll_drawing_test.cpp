// A scroll view draws in proportion to what it shows: the views wholly out of sight are not
// drawn, and what shows is the same picture as the whole content drawn and cut to the viewport,
// even where a view out of sight reaches into it (a shadow, a transform, a canvas).

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "ui/canvas.h"
#include "ui/layout.h"
#include "ui/internal/node.h"
#include "ui/render.h"
#include "ui/shape_view.h"
#include "ui/internal/state_store.h"
#include "ui/text_view.h"

namespace ui {
namespace {

constexpr double kRowHeight = 40;
constexpr double kWidth = 200;
constexpr double kViewport = 200;
constexpr double kScale = 2;

enum class Reach { none, shadowBelow, scaledUp, canvasAbove };

View square(double x, Color color) { return fillRect(color).frame(20, 20).offset(x, 10); }

// One row: a square, and in the row `reaching`, one that draws past the row's frame.
View row(std::size_t i, std::size_t reaching, Reach reach) {
  std::vector<View> parts{square(170, Color::hex(0x30a0ff)), text("Row " + std::to_string(i)).offset(112, 12)};
  if (i == reaching) {
    switch (reach) {
      case Reach::none: break;
      case Reach::shadowBelow:
        parts.push_back(square(10, Color::hex(0xff3b30)).shadow(Color::hex(0x000000), 4, 0, 30));
        break;
      case Reach::scaledUp:
        parts.push_back(fillRect(Color::hex(0x34c759)).frame(20, 20).scaleEffect(4).offset(50, 10));
        break;
      case Reach::canvasAbove:
        parts.push_back(canvas([](CanvasContext& c) {
                          Path bar;
                          bar.addRect({0, -40, 20, 10});
                          c.fill(bar, Color::hex(0xaf52de));
                        })
                            .frame(20, 20)
                            .offset(90, 10));
        break;
    }
  }
  return zStack(std::move(parts), Alignment::topLeading()).frame(kWidth, kRowHeight, Alignment::topLeading());
}

View rows(std::size_t count, std::size_t reaching = static_cast<std::size_t>(-1), Reach reach = Reach::none) {
  std::vector<View> all;
  for (std::size_t i = 0; i < count; ++i) all.push_back(row(i, reaching, reach));
  return vStack(std::move(all), HorizontalAlignment::leading(), 0);
}

int viewsDrawn(const View& view, Size size) {
  const RenderTree tree = RenderTree::layout(view, size);
  graphics::SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(size.width * kScale),
                                                static_cast<int>(size.height * kScale)));
  graphics::CairoPtr cr(cairo_create(surface.get()));
  DrawStats stats;
  tree.draw(cr.get(), kScale, &stats);
  return stats.viewsDrawn;
}

TEST(ScrollDrawing, DrawsAsManyViewsForSixHundredRowsAsForSixtyWhenTheSameFewShow) {
  const auto scrolled = [](std::size_t count) {
    return viewsDrawn(scrollView(rows(count), 405).frame(kWidth, kViewport), {kWidth, kViewport});
  };
  const int sixty = scrolled(60);
  EXPECT_EQ(scrolled(600), sixty);
  // Six rows meet the viewport; all sixty drawn would be ten times as many views.
  EXPECT_LT(sixty, viewsDrawn(rows(6), {kWidth, 6 * kRowHeight}) + 20);
}

TEST(ScrollDrawing, AClippedStackDrawsOnlyTheRowsInsideItsClip) {
  const auto clipped = [](std::size_t count) {
    return viewsDrawn(rows(count).offset(0, -405).frame(kWidth, kViewport, Alignment::topLeading()).clipped(),
                      {kWidth, kViewport});
  };
  EXPECT_EQ(clipped(600), clipped(60));
}

graphics::SurfacePtr target(Size size) {
  return graphics::SurfacePtr(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(size.width * kScale),
                                               static_cast<int>(size.height * kScale)));
}

DrawStats drawOnto(cairo_surface_t* surface, const RenderNode& root) {
  graphics::CairoPtr cr(cairo_create(surface));
  DrawStats stats;
  drawTree(root, cr.get(), kScale, nullptr, &stats);
  return stats;
}

// The placed stack of rows below the root of a scrolled list.
RenderNode& placedRows(RenderNode& root, std::size_t count) {
  RenderNode* at = &root;
  while (at->children.size() != count) at = &at->children.at(0);
  return *at;
}

TEST(ScrollDrawing, AScrollStepLooksAtTheRowsShownNotAtTheWholeList) {
  constexpr std::size_t kRows = 200;
  const Size size{kWidth, kViewport};
  const View content = rows(kRows);
  StateStore store;
  TreeResolver resolver(store);
  MeasureCache memory;
  const Environment env;
  const auto layOut = [&](double offset, const RenderNode* previous) {
    View root = resolver.resolve(scrollView(content, offset).frame(kWidth, kViewport), kRootId, env);
    return RenderTree::layoutResolved(std::move(root), size, env, &resolver, nullptr, &memory, previous);
  };
  const graphics::SurfacePtr surface = target(size);
  const RenderTree first = layOut(2000, nullptr);
  const DrawStats once = drawOnto(surface.get(), first.rootNode());
  // The first drawing of a tree works out where each view draws, once.
  EXPECT_GT(once.extentsWorkedOut, static_cast<int>(kRows));

  const RenderTree stepped = layOut(2012, &first.rootNode());
  ASSERT_TRUE(stepped.rootNode().children.front().children.front().children.sameAs(
      first.rootNode().children.front().children.front().children))
      << "the step placed the list again";
  const DrawStats step = drawOnto(surface.get(), stepped.rootNode());
  // Six rows meet the viewport: what is drawn and what is worked out or walked for it are
  // counted in views of those rows and of the few views above the list, not of the 200 rows.
  EXPECT_LT(step.viewsDrawn, 8 * 8 + 10);
  EXPECT_LT(step.extentsWorkedOut + step.viewsWalked, 10);
}

TEST(ScrollDrawing, ARowMovedInACopyOfTheTreeIsDrawnWhereItNowIs) {
  // As the view host shows a row on its way somewhere: a copy of the placed tree whose row far
  // out of sight is moved into the viewport, drawn after the tree it was copied from.
  constexpr std::size_t kRows = 200, kMoved = 150;
  const Size size{kWidth, kViewport};
  const RenderTree tree = RenderTree::layout(scrollView(rows(kRows, kMoved, Reach::shadowBelow), 400)
                                                 .frame(kWidth, kViewport),
                                             size);
  const graphics::SurfacePtr surface = target(size);
  drawOnto(surface.get(), tree.rootNode());
  const Point probe{20 * kScale, 30 * kScale};  // where the moved row's red square lands
  const auto red = [&] {
    cairo_surface_flush(surface.get());
    const auto* data = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    const auto pixel = *reinterpret_cast<const std::uint32_t*>(data + static_cast<int>(probe.y) * stride +
                                                                static_cast<int>(probe.x) * 4);
    return ((pixel >> 16) & 0xff) > 0xc0 && ((pixel >> 8) & 0xff) < 0x80;
  };
  ASSERT_FALSE(red());

  struct Move {
    const char* name;
    void (*apply)(RenderNode& row, double dy);
  };
  const Move moves[] = {
      {"by its transition", [](RenderNode& row, double dy) { row.effect.dy = dy; }},
      {"by its frame", [](RenderNode& row, double dy) { row = movedBy(row, {0, dy}); }},
  };
  for (const Move& m : moves) {
    SCOPED_TRACE(m.name);
    RenderNode shown = tree.rootNode();
    // The row's square sits 10 points down it: moved to 420 in the content, 20 to 40 in the viewport.
    m.apply(placedRows(shown, kRows).children.at(kMoved), 410 - static_cast<double>(kMoved) * kRowHeight);
    cairo_surface_t* s = surface.get();
    graphics::CairoPtr clear(cairo_create(s));
    cairo_set_operator(clear.get(), CAIRO_OPERATOR_CLEAR);
    cairo_paint(clear.get());
    drawOnto(s, shown);
    EXPECT_TRUE(red());
    // The tree it was copied from still shows the row where it was placed.
    cairo_paint(clear.get());
    drawOnto(s, tree.rootNode());
    EXPECT_FALSE(red());
  }
}

struct ReachCase {
  const char* name;
  Reach reach;
  std::size_t row;  // the row that reaches past its frame, wholly out of view
  double offset;
  Point probe;  // a point of the viewport that only that row draws on
};

class ScrollReachTest : public ::testing::TestWithParam<ReachCase> {};

TEST_P(ScrollReachTest, ShowsWhatAViewOutOfSightDrawsIntoTheViewport) {
  const ReachCase& c = GetParam();
  const View content = rows(30, c.row, c.reach);
  const Bitmap shown = renderBitmap(scrollView(content, c.offset).frame(kWidth, kViewport), {kWidth, kViewport}, kScale);
  const Bitmap whole = renderBitmap(content, {kWidth, 30 * kRowHeight}, kScale);
  const int top = static_cast<int>(c.offset * kScale);
  ASSERT_GT(whole.at(static_cast<int>(c.probe.x * kScale), top + static_cast<int>(c.probe.y * kScale)).a, 0.1)
      << "the fixture's row does not reach the probe";
  int differing = 0;
  for (int y = 0; y < shown.height; ++y)
    for (int x = 0; x < shown.width; ++x)
      differing += shown.pixels[static_cast<std::size_t>(y * shown.width + x)] !=
                   whole.pixels[static_cast<std::size_t>((top + y) * whole.width + x)];
  EXPECT_EQ(differing, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Reaches, ScrollReachTest,
    ::testing::Values(
        // Row 8 ends at 360; its square's shadow falls 30 points lower.
        ReachCase{"shadowFromAbove", Reach::shadowBelow, 8, 366, {20, 8}},
        // Row 13 starts at 520; its square, four times as large, reaches up to 500.
        ReachCase{"scaledFromBelow", Reach::scaledUp, 13, 310, {60, 196}},
        // Row 18 starts at 720; its canvas paints from 690 to 700.
        ReachCase{"canvasFromBelow", Reach::canvasAbove, 18, 505, {100, 190}}),
    [](const ::testing::TestParamInfo<ReachCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace ui
