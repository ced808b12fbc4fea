#include "ui/gallery/motion_gallery.h"

#include <cmath>
#include <optional>

#include "platform/virtual_clock.h"
#include "ui/component.h"
#include "graphics/gobject_handles.h"
#include "ui/gallery/palette.h"
#include "ui/render.h"
#include "ui/shape_view.h"
#include "ui/text_view.h"
#include "ui/view_host.h"

namespace ui::gallery {
namespace {

constexpr Size kCell{150, 70};
constexpr double kTitleWidth = 150;
constexpr int kFrames = 8;

// One row: a scene with a switch, thrown at time 0 with `animation`, drawn every `step` seconds.
struct Row {
  const char* title;
  double step;
  Animation animation;
  std::function<View(bool on)> scene;
};

std::vector<Row> rows() {
  return {
      {"spring 0.5 s, damping 0.6", 0.08, Animation::spring(0.5, 0.6),
       [](bool on) {
         return fill(Shape::circle(), kBlue).frame(24, 24).offset(on ? 110 : 0, 0).frame(kCell.width - 16, 30,
                                                                                        Alignment::leading());
       }},
      {"transition: scale + fade", 0.06, Animation::easeOut(0.4),
       [](bool on) {
         View card = fill(Shape::roundedRectangle(10, CornerStyle::continuous), kOrange)
                         .frame(90, 40)
                         .transition(Transition::scale(0.2).combined(Transition::opacity()));
         return zStack({fill(Shape::roundedRectangle(10), kInk.opacity(0.08)).frame(90, 40), on ? card : emptyView()});
       }},
      {"matched geometry move", 0.08, Animation::easeInOut(0.5),
       [](bool on) {
         View dot = fill(Shape::roundedRectangle(on ? 14 : 4), on ? kOrange : kBlue)
                        .frame(on ? 28 : 40, on ? 28 : 20)
                         .matchedGeometry("dot");
         View well = fill(Shape::roundedRectangle(6), kInk.opacity(0.08)).frame(44, 44);
         return hStack({well.overlay(on ? emptyView() : dot), spacer(), well.overlay(on ? dot : emptyView())},
                       VerticalAlignment::center(), 0)
             .frame(kCell.width - 20, 50);
       }},
      {"matched: a ring follows", 0.08, Animation::easeInOut(0.5),
       [](bool on) {
         View lead = fill(Shape::circle(), kBlue).frame(20, 20).matchedGeometry("lead");
         StrokeStyle thick;
         thick.lineWidth = 3;
         View ring = strokeBorder(Shape::circle(), kOrange, thick)
                         .padding(-5)
                         .matchedGeometry("lead", Namespace::global(), {.isSource = false})
                         .frame(20, 20);
         View well = fill(Shape::roundedRectangle(6), kInk.opacity(0.08)).frame(44, 44);
         return hStack({well.overlay(on ? emptyView() : lead), spacer(), ring, spacer(), well.overlay(on ? lead : emptyView())},
                       VerticalAlignment::center(), 0)
             .frame(kCell.width - 20, 50);
       }},
  };
}

}  // namespace

bool writeMotionStrip(const std::string& path, double scale, Appearance appearance, std::string* error) {
  const std::vector<Row> all = rows();
  const Size size{kTitleWidth + kFrames * kCell.width, static_cast<double>(all.size()) * kCell.height};
  graphics::SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(size.width * scale),
                                                static_cast<int>(size.height * scale)));
  graphics::CairoPtr cr(cairo_create(surface.get()));
  Environment env;
  env.appearance = appearance;
  RenderTree::layout(fillRect(kBack), size, env).draw(cr.get(), scale);

  // The strip is drawn at exact moments, so it runs on a clock of its own.
  platform::VirtualClock clock;
  for (std::size_t r = 0; r < all.size(); ++r) {
    const Row& row = all[r];
    const double y = static_cast<double>(r) * kCell.height;
    {
      graphics::CairoSave save(cr.get());
      cairo_translate(cr.get(), 0, y * scale);
      RenderTree::layout(text(row.title).font(Font::system(12, FontWeight::medium)).foregroundColor(kInk).padding(10)
                             .frame(kTitleWidth, kCell.height, Alignment::leading()),
                         {kTitleWidth, kCell.height}, env)
          .draw(cr.get(), scale);
    }
    std::optional<State<bool>> on;
    ViewHost host(component("MotionRow",
                            [&](Component& c) {
                              on = c.state("on", false);
                              return row.scene(**on);
                            }),
                  kCell, env);
    on->set(true, row.animation);
    clock.advance(platform::Duration::zero());
    for (int f = 0; f < kFrames; ++f) {
      graphics::CairoSave save(cr.get());
      cairo_translate(cr.get(), (kTitleWidth + f * kCell.width) * scale, y * scale);
      host.draw(cr.get(), scale);
      clock.advance(platform::seconds(row.step));
    }
  }
  cairo_surface_flush(surface.get());
  const cairo_status_t status = cairo_surface_write_to_png(surface.get(), path.c_str());
  if (status != CAIRO_STATUS_SUCCESS) {
    if (error) *error = std::string("cannot write ") + path + ": " + cairo_status_to_string(status);
    return false;
  }
  return true;
}

}  // namespace ui::gallery
