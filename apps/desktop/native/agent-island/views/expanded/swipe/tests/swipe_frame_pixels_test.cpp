// Frames of a swipe drawn as a view host draws them, with what it keeps from frame to frame (the
// strip's outline and the moving card painted from layers, texts from their kept pixels), show
// the pixels of the same placed tree drawn afresh: to either side, by whole and part points, at
// scales 1 and 2, under an opaque and a see-through card. And once the strip has shown alike it
// is painted from its layer, however the card moves.

#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "apps/desktop/native/agent-island/views/expanded/completed_session_swipe_row.h"
#include "ui/internal/draw/draw_memory.h"
#include "graphics/gobject_handles.h"
#include "ui/render.h"
#include "ui/shape_view.h"
#include "ui/tests/channel_gap.h"
#include "ui/tests/host_fixture.h"
#include "ui/text_view.h"

namespace notchbar::swipe_frame_pixels_test {
namespace {

constexpr double kWidth = 220;
constexpr double kCardHeight = 56;
constexpr ui::Size kSize{kWidth, kCardHeight + 16};
// Layers painted onto what lies beneath round a level or two apart from views painted one by one,
// and a level more for each layer a text's kept pixels are painted into (the strip's, the moving
// card's) before it is painted in turn through the outline's curve.
constexpr int kRounding = 4;
// A glyph and the fill beneath it blended as one layer through part of a pixel, against each
// blended on its own: apart, yet far from a missing or misplaced strip.
constexpr int kBlendedAtEdge = 64;

struct Case {
  const char* what;
  double scale;
  double cardAlpha;
  std::vector<double> offsets;  // of the card, frame after frame
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.what; }

ui::View card(double alpha) {
  ui::FlexibleFrame filling;
  filling.maxWidth = ui::kInfinity;
  filling.minHeight = kCardHeight;
  filling.alignment = ui::Alignment::leading();
  return ui::vStack({ui::text("Refactor the parser").font(ui::Font::system(13, ui::FontWeight::semibold)),
                     ui::text("Done: 3 files changed").font(ui::Font::system(11))},
                    ui::HorizontalAlignment::leading(), 4)
      .foregroundColor(ui::Color::white(1))
      .padding(ui::EdgeInsets{0, 14, 0, 14})
      .frame(filling)
      .background(ui::fill(ui::Shape::roundedRectangle(12, ui::CornerStyle::continuous), ui::Color::rgb(0.2, 0.2, 0.22, alpha)));
}

class SwipeFrames : public ui::testing::HostTest, public ::testing::WithParamInterface<Case> {
 protected:
  void showRow(double cardAlpha) {
    CompletedSessionSwipeRow row;
    row.strings = AgentIslandStrings::fallback();
    row.canArchive = true;
    row.onFocus = [] {};
    row.onAction = [](const std::string&, const std::string&) {};
    row.content = card(cardAlpha);
    show(ui::zStack({ui::fillRect(ui::Color::rgb(0.05, 0.3, 0.1)),
                     completedSessionSwipeRow(std::move(row)).frame(kWidth, std::nullopt).position(kWidth / 2, 8 + kCardHeight / 2)})
             .frame(kSize.width, kSize.height),
         kSize);
    settle();
  }

  // The card pressed and moved to `offset`.
  void moveTo(double offset) {
    const double y = 8 + kCardHeight / 2;
    if (!pressed_) {
      host().pointer({ui::PointerPhase::down, {kWidth / 2, y}});
      pressed_ = true;
    }
    host().pointer({ui::PointerPhase::dragged, {kWidth / 2 + offset, y}});
    settle();
  }

  struct Drawn {
    int apart = 0;        // the largest difference of one channel from the tree drawn afresh
    int apartAtEdge = 0;  // the same on the column of a part pixel the strip's edge crosses
    ui::DrawStats stats;
  };
  // The tree shown now, the card at `offset`, drawn with what earlier frames kept, against the
  // same tree drawn afresh.
  Drawn draw(double offset, double scale) {
    const std::shared_ptr<const ui::RenderNode> tree = presented();
    const ui::Bitmap fresh = ui::rasterizeTree(*tree, kSize, scale);
    graphics::SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, fresh.width, fresh.height));
    Drawn out;
    {
      graphics::CairoPtr cr(cairo_create(surface.get()));
      ui::drawTree(*tree, cr.get(), scale, &memory_, &out.stats);
    }
    memory_.endFrame();
    // The column the strip's uncovered edge crosses, when it crosses part of a pixel: there the
    // strip's layer is blended as one through the part of the pixel uncovered, where views drawn
    // afresh each blend with it on their own; a label's glyph on that column shows apart.
    const double edge = (offset >= 0 ? offset : kWidth + offset) * scale;
    const int partColumn = edge == std::floor(edge) ? -1 : static_cast<int>(std::floor(edge));
    const std::vector<std::uint32_t> drawn = ui::pixelsOf(surface.get());
    for (int y = 0; y < fresh.height; ++y) {
      for (int x = 0; x < fresh.width; ++x) {
        const auto i = static_cast<std::size_t>(y) * static_cast<std::size_t>(fresh.width) + static_cast<std::size_t>(x);
        const int gap = ui::channelGap(drawn[i], fresh.pixels[i]);
        if (x == partColumn) out.apartAtEdge = std::max(out.apartAtEdge, gap);
        else out.apart = std::max(out.apart, gap);
      }
    }
    return out;
  }

 private:
  bool pressed_ = false;
  ui::DrawMemory memory_;
};

TEST_P(SwipeFrames, EachFrameShowsThePixelsOfItsTreeDrawnAfresh) {
  const Case& c = GetParam();
  showRow(c.cardAlpha);
  for (std::size_t i = 0; i < c.offsets.size(); ++i) {
    SCOPED_TRACE("offset " + std::to_string(c.offsets[i]));
    moveTo(c.offsets[i]);
    const Drawn frame = draw(c.offsets[i], c.scale);
    EXPECT_LE(frame.apart, kRounding);
    EXPECT_LE(frame.apartAtEdge, kBlendedAtEdge);
    // The strip has shown alike since the second frame: from the third on, its outline is
    // painted from the layer kept for it, whatever the card does.
    if (i >= 2) {
      EXPECT_GE(frame.stats.layersPainted, 1);
    }
  }
}

// The host checking each frame it draws of a swipe against the frame drawn afresh, the card
// moved by whole points either way, across arming too.
using CheckedSwipe = SwipeFrames;

TEST_F(CheckedSwipe, EachFrameDrawnCheckedShowsWhatTheFrameDrawnAfreshShows) {
  showRow(1);
  host().setReuse(ui::Reuse::checked);
  constexpr double kScale = 2;
  // Drawn afresh, the card's labels are drawn glyph by glyph, where the kept frame paints their
  // kept pixels into the card's layer and that layer onto the strip: a few levels each step, as
  // the kit's picture and the bare program's are apart in the compact island's bench.
  constexpr int kLabelsThroughLayers = 8;
  for (const double offset : {30.0, 31.0, 33.0, 40.0, 150.0, 156.0, 162.0, 100.0, 20.0}) {
    SCOPED_TRACE("offset " + std::to_string(offset));
    moveTo(offset);
    graphics::SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(kSize.width * kScale),
                                                      static_cast<int>(kSize.height * kScale)));
    graphics::CairoPtr cr(cairo_create(surface.get()));
    host().draw(cr.get(), kScale);
    EXPECT_LE(host().lastDrawnApart().largestGap, kLabelsThroughLayers);
  }
  EXPECT_GE(host().lastDrawStats().layersPainted, 1) << "the frames were drawn with what was kept";
}

INSTANTIATE_TEST_SUITE_P(
    SidesStepsScalesAndCards, SwipeFrames,
    ::testing::Values(Case{"right by whole points, scale 2, opaque card", 2, 1, {30, 31, 33, 36, 40, 41}},
                      Case{"right by part points, scale 2, see-through card", 2, 0.6, {30, 30.5, 31.25, 33.75, 36.5}},
                      Case{"right from the corner's reach, scale 1, see-through card", 1, 0.6, {7, 8, 11, 15, 20, 26}},
                      Case{"right by part points, scale 1, opaque card", 1, 1, {40.5, 41.5, 42.25, 50.75}},
                      Case{"right past arming, scale 2, opaque card", 2, 1, {150, 152, 156, 160, 162, 166}},
                      Case{"left by whole points, scale 2, see-through card", 2, 0.6, {-30, -31, -33, -36, -40}},
                      Case{"left by part points, scale 1, opaque card", 1, 1, {-60.5, -61.25, -63.5, -64}}),
    [](const ::testing::TestParamInfo<Case>& param) {
      std::string name = param.param.what;
      for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return name;
    });

}  // namespace
}  // namespace notchbar::swipe_frame_pixels_test
