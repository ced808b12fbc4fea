// Rows of a scroll view inside a rounded clip, painted from the layers kept for them: each frame
// is the pixels of the same tree drawn afresh (to a level of rounding), at scales 1 and 2, scrolled
// by whole and by part pixels, with rows in the clip's straight part and across its curve, opaque
// and see-through; and a layer's paint costs the pixels its row draws, not the room it was drawn
// with.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "ui/internal/draw/draw_memory.h"
#include "graphics/gobject_handles.h"
#include "ui/layout.h"
#include "ui/internal/node.h"
#include "ui/render.h"
#include "ui/shape_view.h"
#include "testkit/case_name.h"
#include "ui/tests/kept_frame.h"
#include "ui/text_view.h"

namespace ui::row_layer_pixels_test {
namespace {

constexpr double kWidth = 120;
constexpr double kViewport = 100;
constexpr double kRowHeight = 40;
// Deep enough that the first and last rows shown cross the curve of the corners.
constexpr double kCornerRadius = 24;
// A layer is painted onto what lies beneath in a step of its own, where the tree drawn afresh
// paints each view onto it: an antialiased edge may round one level of a channel apart, and two
// where the corners of two rows' layers share a pixel.
constexpr int kRounding = 2;

// A card with a border, a dot and a label; `ground` opaque or see-through.
View card(int i, Color ground) {
  StrokeStyle border;
  border.lineWidth = 1.5;
  return zStack({fill(Shape::roundedRectangle(8), ground),
                 strokeBorder(Shape::roundedRectangle(8), Color::hex(0x30d0c0), border),
                 fill(Shape::circle(), Color::hex(0x30a0ff)).frame(12, 12).offset(8, 14),
                 text("Row " + std::to_string(i)).foregroundColor(Color::white(1)).offset(28, 12)},
                Alignment::topLeading())
      .frame(kWidth, kRowHeight, Alignment::topLeading())
      .id("row" + std::to_string(i));
}

struct Drawn {
  DrawStats stats;
  int apart = 0;                 // the largest difference of one channel from the tree drawn afresh
  std::uint64_t layerPixels = 0;  // device pixels painted from layers
};

class ClippedRows {
 public:
  explicit ClippedRows(Color ground) {
    for (int i = 0; i < 12; ++i) rows_.push_back(card(i, ground));
  }

  Drawn draw(double offset, double scale) {
    const Size size{kWidth, kViewport};
    const View root = zStack({fillRect(Color::hex(0x101418)),
                              scrollView(vStack(rows_, HorizontalAlignment::leading(), 0), offset)})
                          .clipShape(Shape::roundedRectangle(kCornerRadius))
                          .frame(kWidth, kViewport);
    const RenderTree tree = RenderTree::layout(root, size);
    const std::uint64_t before = memory_.layerPixelsPainted;
    const KeptFrame kept = drawKeptAgainstFresh(tree.rootNode(), size, scale, memory_);
    return {kept.stats, kept.apart, memory_.layerPixelsPainted - before};
  }

 private:
  std::vector<View> rows_;
  DrawMemory memory_;
};

struct Case {
  const char* name;
  double scale;
  double step;  // points scrolled after the layers are made
  Color ground;
};

using testkit::PrintTo;

class RowLayerPixels : public ::testing::TestWithParam<Case> {};

TEST_P(RowLayerPixels, FramesAreTheTreeDrawnAfreshAndLayersCostOnlyTheRowsPixels) {
  const Case& c = GetParam();
  ClippedRows rows(c.ground);
  // Seen, seen alike (layers drawn), scrolled by the step, kept there (layers drawn again where
  // the step moved rows by part pixels), and scrolled by whole pixels from there.
  const double base = 30;
  const double offsets[] = {base, base, base + c.step, base + c.step, base + c.step + 8};
  // A row's device pixels, with one more along each edge for a place within a pixel.
  const double rowPixels = (std::ceil(kWidth * c.scale) + 2) * (std::ceil(kRowHeight * c.scale) + 2);
  int painted = 0;
  for (std::size_t i = 0; i < std::size(offsets); ++i) {
    SCOPED_TRACE("frame " + std::to_string(i) + " at " + std::to_string(offsets[i]));
    const Drawn frame = rows.draw(offsets[i], c.scale);
    EXPECT_LE(frame.apart, kRounding) << "the pixels of the tree drawn afresh";
    painted += frame.stats.layersPainted;
    // A row drawn into its layer on this frame is painted from it as well.
    EXPECT_LE(static_cast<double>(frame.layerPixels),
              (frame.stats.layersPainted + frame.stats.rowsDrawnAfresh) * rowPixels);
  }
  EXPECT_GT(painted, 0) << "rows painted from layers at all";
}

INSTANTIATE_TEST_SUITE_P(
    ScalesStepsAndGrounds, RowLayerPixels,
    ::testing::Values(Case{"scale 1, whole pixels, opaque", 1, 6, Color::hex(0x404040)},
                      Case{"scale 1, part pixels, opaque", 1, 6.5, Color::hex(0x404040)},
                      Case{"scale 2, whole pixels, opaque", 2, 6, Color::hex(0x404040)},
                      Case{"scale 2, part pixels, opaque", 2, 6.25, Color::hex(0x404040)},
                      Case{"scale 1, whole pixels, see-through", 1, 6, Color::white(1, 0.07)},
                      Case{"scale 2, part pixels, see-through", 2, 6.25, Color::white(1, 0.07)},
                      Case{"scale 2, whole pixels, see-through", 2, 6, Color::white(1, 0.07)}),
    testkit::CaseName());

}  // namespace
}  // namespace ui::row_layer_pixels_test
