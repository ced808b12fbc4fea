// The mascots drawn by the view kit against a bare Cairo program drawing the same paths:
//   - one frame of the vector mascot at work, 64 points at scale 2: the kit's timeline builds
//     its canvas for the next moment on the virtual clock and the host draws it, against Cairo
//     drawing the figure for the same pose; then the frame split into its drawing and its
//     timeline's turn;
//   - the export of the thirty still pictures, against Cairo drawing the same still frames
//     (the pictures loaded once, as the program keeps them) and encoding each as PNG.
// Before timing, both sides draw a few seconds of the vector mascot's work, and export their
// pictures, and the bench stops if their frames differ. The closing lines give the ratios. With
// `--write-frames DIR` it writes the two sides' frames of the moment and of the picture they
// differ most in to DIR instead.

#include <benchmark/benchmark.h>
#include <cairo.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "apps/desktop/native/agent-island/mascots/mascot_assets.h"
#include "apps/desktop/native/agent-island/mascots/mascot_catalog.h"
#include "apps/desktop/native/agent-island/mascots/mascot_export.h"
#include "apps/desktop/native/agent-island/mascots/sprite_mascot_config.h"
#include "apps/desktop/native/agent-island/mascots/sprite_pose.h"
#include "apps/desktop/native/agent-island/mascots/wimbly_mascot_view.h"
#include "apps/desktop/native/agent-island/mascots/wimbly_pose.h"
#include "platform/clock.h"
#include "platform/virtual_clock.h"
#include "testkit/bench/bare_drawing.h"
#include "testkit/bench/bench_main.h"
#include "testkit/bench/frame_check.h"
#include "ui/component.h"
#include "ui/view_host.h"
#include "graphics/paths.h"

namespace notchbar {
namespace {

namespace fs = std::filesystem;

constexpr double kPoints = 64;
constexpr double kScale = 2;
constexpr int kPixels = 128;
constexpr double kStep = 0.03;

// ---- Bare Cairo: the same shapes, in device pixels of the 128-pixel square.

struct Square {
  double u = kPoints / 16 * kScale;
  double x(double units) const { return units * u; }
};

// The kit's own shapes, so both sides fill the same outlines: an ellipse as four cubics
// (graphics::addEllipse), and a capsule whose corners are the kit's continuous ones.

using testkit::bench::continuousRoundedRect;

void fill(cairo_t* cr, double r, double g, double b, double a = 1) {
  cairo_set_source_rgba(cr, r, g, b, a);
  cairo_fill(cr);
}

void bareWimbly(cairo_t* cr, const WimblyPose& p) {
  const Square s;
  const double faceY = 6.95 + 1.7 * (1 - p.sy) + p.dy;
  graphics::addEllipse(cr, s.x(8), s.x(8.15 + 2.2 * (1 - p.sy) + p.dy), s.x(5.95 * p.sx), s.x(5.95 * p.sy));
  fill(cr, 0.91, 0.93, 0.96);
  cairo_save(cr);
  if (std::abs(p.tilt) > 0.001) {
    cairo_translate(cr, s.x(8), s.x(faceY));
    cairo_rotate(cr, p.tilt);
    cairo_translate(cr, -s.x(8), -s.x(faceY));
  }
  graphics::addEllipse(cr, s.x(8), s.x(faceY), s.x(4.15 * p.sx), s.x(4.15 * p.sy));
  fill(cr, 0.29, 0.29, 0.34);
  const WimblyEyeSize eye = wimblyEyeSize(p.e);
  const double r = std::min(eye.width, eye.height) / 2;
  const double eyeY = 6.72 + p.dy + p.ey;
  for (double x : {6.05, 9.95}) {
    continuousRoundedRect(cr, s.x(x - eye.width / 2 - 0.1), s.x(eyeY - eye.height / 2 - 0.12), s.x(eye.width + 0.2),
            s.x(eye.height + 0.24), s.x(r));
    fill(cr, 0.52, 0.61, 1.0, 0.26);
  }
  for (double x : {6.05, 9.95}) {
    continuousRoundedRect(cr, s.x(x - eye.width / 2), s.x(eyeY - eye.height / 2), s.x(eye.width), s.x(eye.height), s.x(r));
    fill(cr, 1, 1, 1);
  }
  cairo_restore(cr);
  graphics::addEllipse(cr, s.x(4.45), s.x(11.25 + p.dy), s.x(1.1), s.x(1.25));
  fill(cr, 0.95, 0.85, 0.45);
  graphics::addEllipse(cr, s.x(11.55), s.x(11.25 + p.dy), s.x(1.1), s.x(1.25));
  fill(cr, 0.95, 0.85, 0.45);
}

void bareSprite(cairo_t* cr, cairo_surface_t* picture, const SpriteMascotConfig& k, const SpritePose& p) {
  const Square s;
  cairo_save(cr);
  cairo_translate(cr, s.x(8 + p.lx), s.x(8.1 + p.dy));
  cairo_rotate(cr, p.tilt);
  cairo_scale(cr, p.sx * k.bodyScale, p.sy * k.bodyScale);
  cairo_translate(cr, -s.x(8 + p.lx), -s.x(8.1 + p.dy));
  // The picture as the kit draws one: clipped to its square, its edges padded, filtered well.
  cairo_save(cr);
  cairo_rectangle(cr, s.x(p.lx), s.x(p.dy), s.x(16), s.x(16));
  cairo_clip(cr);
  cairo_translate(cr, s.x(p.lx), s.x(p.dy));
  cairo_scale(cr, s.x(16) / cairo_image_surface_get_width(picture), s.x(16) / cairo_image_surface_get_height(picture));
  cairo_set_source_surface(cr, picture, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BEST);
  cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
  cairo_paint(cr);
  cairo_restore(cr);
  const SpriteEyeRadii eye = spriteEyeRadii(k, p.e);
  const ui::Rgba c = k.eyeColor.resolve(ui::Appearance::light);
  for (double x : {k.eyeLeftX, k.eyeRightX}) {
    graphics::addEllipse(cr, s.x(x + p.lx), s.x(k.eyeY + p.dy + p.ey), s.x(eye.rx), s.x(eye.ry));
    fill(cr, c.r, c.g, c.b, c.a * p.eyeOpacity);
  }
  cairo_restore(cr);
}

// A 128-pixel square drawn again frame after frame through one Cairo context.
class Canvas {
 public:
  Canvas()
      : surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kPixels, kPixels)), cr_(cairo_create(surface_.get())) {}
  // Clears the square, draws on it and waits for the pixels.
  template <class Draw>
  void frame(Draw draw) {
    cairo_save(cr_.get());
    cairo_set_operator(cr_.get(), CAIRO_OPERATOR_CLEAR);
    cairo_paint(cr_.get());
    cairo_restore(cr_.get());
    draw(cr_.get());
    cairo_surface_flush(surface_.get());
  }
  cairo_surface_t* surface() const { return surface_.get(); }

 private:
  graphics::SurfacePtr surface_;
  graphics::CairoPtr cr_;
};

// The vector mascot at work in the kit's view host, on the virtual clock.
struct KitMascot {
  platform::VirtualClock clock;
  ui::ViewHost host{wimblyMascotView(kPoints, AgentIslandMascotAnimationState::working), {kPoints, kPoints}};
  KitMascot() { clock.advance(platform::Duration::zero()); }
  void nextStep() { clock.advance(platform::seconds(kStep)); }
  void draw(cairo_t* cr) { host.draw(cr, kScale); }
};

// ---- One frame

void vectorFrameKit(benchmark::State& state) {
  KitMascot kit;
  Canvas canvas;
  for (auto _ : state) {
    kit.nextStep();
    canvas.frame([&](cairo_t* cr) { kit.draw(cr); });
  }
}

void vectorFrameBare(benchmark::State& state) {
  Canvas canvas;
  double t = 0;
  for (auto _ : state) {
    t += kStep;
    canvas.frame([&](cairo_t* cr) { bareWimbly(cr, wimblyWorkPose(t)); });
  }
}

// ---- The export

fs::path scratch(const char* side) {
  const fs::path dir = fs::temp_directory_path() / ("notchbar-mascot-bench-" + std::to_string(::getpid()) + "-" + side);
  fs::create_directories(dir);
  return dir;
}

void exportKit(benchmark::State& state) {
  const fs::path dir = scratch("kit");
  for (auto _ : state) {
    if (!AgentIslandMascotExport::run(dir)) state.SkipWithError("the export failed");
  }
  fs::remove_all(dir);
}

// The bare program's export: the pictures decoded once, as the program keeps them, and each still
// frame drawn and encoded as PNG.
class BareExport {
 public:
  BareExport() {
    for (std::string_view skin : AgentIslandMascotCatalog::skins) {
      for (const auto& file : AgentIslandAssets::mascotCandidateURLs(std::string(skin) + ".png")) {
        graphics::SurfacePtr png(cairo_image_surface_create_from_png(file.c_str()));
        if (cairo_surface_status(png.get()) == CAIRO_STATUS_SUCCESS) {
          pictures_[std::string(skin)] = std::move(png);
          break;
        }
      }
    }
  }

  // Writes the thirty pictures into `dir`; false when one could not be written.
  bool writeInto(const fs::path& dir) const {
    using S = AgentIslandMascotAnimationState;
    bool written = true;
    for (std::string_view skin : AgentIslandMascotCatalog::skins) {
      const auto config = AgentIslandMascotCatalog::spriteConfig(skin);
      const auto picture = pictures_.find(std::string(skin));
      for (const auto& row : AgentIslandMascotExport::rows) {
        const graphics::SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kPixels, kPixels));
        {
          const graphics::CairoPtr cr(cairo_create(surface.get()));
          if (config && picture != pictures_.end()) {
            const SpritePose pose = row.state == S::working           ? spriteWorkPose(0)
                                    : row.state == S::waitingApproval ? spriteAlertFrame(0).pose
                                                                      : spriteCompletionFrame(0).pose;
            bareSprite(cr.get(), picture->second.get(), *config, pose);
          } else {
            const WimblyPose pose = row.state == S::working           ? wimblyWorkPose(0)
                                    : row.state == S::waitingApproval ? wimblyAlertFrame(0).pose
                                                                      : wimblyCompletionFrame(0).pose;
            bareWimbly(cr.get(), pose);
          }
        }
        const fs::path file = dir / (std::string(skin) + "-" + std::string(row.suffix) + ".png");
        written = cairo_surface_write_to_png(surface.get(), file.c_str()) == CAIRO_STATUS_SUCCESS && written;
      }
    }
    return written;
  }

 private:
  std::map<std::string, graphics::SurfacePtr> pictures_;
};

void exportBare(benchmark::State& state) {
  const fs::path dir = scratch("bare");
  const BareExport bare;
  for (auto _ : state) {
    if (!bare.writeInto(dir)) state.SkipWithError("write failed");
  }
  fs::remove_all(dir);
}

BENCHMARK(vectorFrameKit);
BENCHMARK(vectorFrameBare);
// The frame split in two: a settled frame drawn again (against Cairo drawing the same pose),
// and the timeline's turn alone (the clock, the new canvas, the layout), without drawing.
void drawOnlyKit(benchmark::State& state) {
  KitMascot kit;
  Canvas canvas;
  for (auto _ : state) canvas.frame([&](cairo_t* cr) { kit.draw(cr); });
}
BENCHMARK(drawOnlyKit);
void rebuildOnlyKit(benchmark::State& state) {
  KitMascot kit;
  for (auto _ : state) kit.nextStep();
}
BENCHMARK(rebuildOnlyKit);
void drawOnlyBare(benchmark::State& state) {
  Canvas canvas;
  for (auto _ : state) canvas.frame([&](cairo_t* cr) { bareWimbly(cr, wimblyWorkPose(0)); });
}
BENCHMARK(drawOnlyBare);
BENCHMARK(exportKit)->Unit(benchmark::kMillisecond);
BENCHMARK(exportBare)->Unit(benchmark::kMillisecond);

// The pairs are fair only if both sides make the same pictures: the frames of a few seconds of
// work, drawn by each side at the same moments, and the exported pictures, compared pixel by
// pixel.
bool framesAgree(const std::optional<std::string>& folder) {
  testkit::bench::FrameCheck frames("mascot-frame", {.levels = 2, .share = 0});
  {
    KitMascot kit;
    Canvas kitCanvas, bareCanvas;
    // The bare side draws at the kit's own time, read off the clock as the kit reads it: as a
    // span of the platform's time, since seconds since 2001 in a double round it enough to move
    // the start of a blink by a frame.
    const platform::WallTime start = platform::wallNow();
    for (int i = 1; i <= 100; ++i) {
      kit.nextStep();
      kitCanvas.frame([&](cairo_t* cr) { kit.draw(cr); });
      const double t = platform::toSeconds(platform::wallNow() - start);
      bareCanvas.frame([&](cairo_t* cr) { bareWimbly(cr, wimblyWorkPose(t)); });
      frames.compare("step " + std::to_string(i), kitCanvas.surface(), bareCanvas.surface());
    }
  }
  // The export pair: each side's pictures, written once, read back and compared.
  testkit::bench::FrameCheck pictures("mascot-export", {.levels = 2, .share = 0});
  {
    const fs::path kitDir = scratch("kit-check"), bareDir = scratch("bare-check");
    const bool exported = AgentIslandMascotExport::run(kitDir) && BareExport().writeInto(bareDir);
    if (!exported) std::fprintf(stderr, "mascot-export: a side did not export its pictures\n");
    for (const auto& entry : fs::directory_iterator(kitDir)) {
      const std::string name = entry.path().filename().string();
      const graphics::SurfacePtr kit(cairo_image_surface_create_from_png(entry.path().c_str()));
      const graphics::SurfacePtr bare(cairo_image_surface_create_from_png((bareDir / name).c_str()));
      pictures.compare(name, kit.get(), bare.get());
    }
    fs::remove_all(kitDir);
    fs::remove_all(bareDir);
    if (!exported) return false;
  }
  const bool framesOk = frames.verdict(folder);
  return pictures.verdict(folder) && framesOk;
}

}  // namespace
}  // namespace notchbar

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  // The sprite pictures lie beside the program. The folder is named through the environment
  // rather than by starting the simulated desktop, whose threads the clock would wait on.
  if (argc > 0) {
    const std::string folder = fs::absolute(argv[0]).parent_path().string();
    ::setenv("QJT_AGENT_ISLAND_ASSET_DIR", folder.c_str(), 0);
  }
  return testkit::bench::benchMain(argc, argv, notchbar::framesAgree,
                                   {{"vector mascot frame", "vectorFrameKit", "vectorFrameBare"},
                                    {"settled frame drawn again", "drawOnlyKit", "drawOnlyBare"},
                                    {"export of 30 pictures", "exportKit", "exportBare"}});
}
