#include "apps/desktop/native/statusdock/preview.h"

#include <cairo.h>

#include "apps/desktop/native/statusdock/menubar_panel.h"
#include "apps/desktop/native/statusdock/status_controller.h"
#include "base/file.h"
#include "graphics/gobject_handles.h"
#include "platform/runloop.h"
#include "ui/render.h"
#include "ui/shape_view.h"

namespace statusdock {
namespace {

namespace app = platform::app;

constexpr double kLightBackdrop = 0.93;
constexpr double kDarkBackdrop = 0.17;

}  // namespace

Preview::Preview(const std::string& path, const std::vector<std::string>& args, MenubarStore& store,
                 StatusController& controller, Bridge::Sink err)
    : controller_(controller), err_(std::move(err)), self_(std::make_shared<Preview*>(this)) {
  const auto bytes = base::readFile(path);
  if (!bytes) {
    err_("menubar: preview file missing\n");
    app::terminate();
    return;
  }
  std::string error;
  auto view = decodeView(*bytes, error);
  if (!view) {
    err_("menubar: preview decode failed: " + error + "\n");
    app::terminate();
    return;
  }
  store.apply(std::move(*view));

  options_ = PreviewOptions::fromArgs(args);
  if (options_.appearance) app::setForcedAppearance(options_.appearance);
  if (options_.forceShort) controller.setForceShort(true);
  if (options_.listTasks) store.usageList.set(UsageList::tasks);

  std::weak_ptr<Preview*> weak = self_;
  platform::mainQueue().asyncAfter(kOpenDelay, [weak] {
    auto self = weak.lock();
    if (!self) return;
    Preview& preview = **self;
    preview.controller_.openForPreview(preview.options_.page, [weak] {
      if (auto again = weak.lock()) (*again)->ready();
    });
  });
}

Preview::~Preview() = default;

void Preview::ready() {
  const app::Window* panel = controller_.panel();
  if (!panel) return;
  const auto windows = app::applicationWindows();
  if (std::find(windows.begin(), windows.end(), panel->windowNumber()) == windows.end()) return;
  err_("menubar: preview window " + std::to_string(panel->windowNumber()) + "\n");
  if (!options_.snapshotPath) return;
  std::weak_ptr<Preview*> weak = self_;
  platform::mainQueue().asyncAfter(options_.delay, [weak] {
    auto self = weak.lock();
    if (!self) return;
    Preview& preview = **self;
    if (const app::Window* window = preview.controller_.panel()) writeSnapshot(*window, *preview.options_.snapshotPath);
    app::terminate();
  });
}

void Preview::writeSnapshot(const app::Window& window, const std::string& path) {
  const app::WindowContent* content = window.content();
  if (!content) return;
  const double scale = window.backingScaleFactor();
  const platform::Size bounds = window.frame().size();
  const int width = static_cast<int>(bounds.width * scale);
  const int height = static_cast<int>(bounds.height * scale);
  if (width <= 0 || height <= 0) return;
  graphics::SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return;

  const bool dark = app::effectiveAppearance() == app::Appearance::dark;
  const auto backdrop = ui::fill(ui::Shape::roundedRectangle(PanelBackground::kRadius),
                                 ui::Color::white(dark ? kDarkBackdrop : kLightBackdrop));
  {
    graphics::CairoPtr cr(cairo_create(surface.get()));
    ui::RenderTree::layout(backdrop, ui::Size{bounds.width, bounds.height}).draw(cr.get(), scale);
  }
  cairo_surface_flush(surface.get());
  content->draw({cairo_image_surface_get_data(surface.get()), width, height, cairo_image_surface_get_stride(surface.get())},
                scale);
  cairo_surface_mark_dirty(surface.get());
  // A write error leaves nothing to report: the preview ends either way.
  (void)cairo_surface_write_to_png(surface.get(), path.c_str());
}

}  // namespace statusdock
