#include "apps/desktop/native/addon-desktop/testing/host_windows.h"

#include <cairo.h>

#include "apps/desktop/native/addon-desktop/window_handles.h"

namespace addon::testing {
namespace {

using platform::Rect;
using platform::app::View;

// The host's window class: it keeps a view behind its content and answers "vibrantView".
class HostWindowObject final : public platform::app::WindowObject {
 public:
  HostWindowObject(std::uint32_t number, std::string vibrant) : WindowObject(number), vibrant_(std::move(vibrant)) {}
  void setBehind(std::shared_ptr<View> view) { behind_ = std::move(view); }
  std::optional<std::shared_ptr<View>> vibrantView() const override {
    if (vibrant_ == "absent") return std::nullopt;
    return vibrant_ == "none" ? nullptr : behind_;
  }

 private:
  std::string vibrant_;
  std::shared_ptr<View> behind_;
};

// The host's page as a person would see it: a title, then rows of bars in the sidebar's place
// and cards of text-like bars beside it; transparent elsewhere so the window's looks show.
class PageContent final : public platform::app::WindowContent {
 public:
  void setSize(platform::Size size) override { size_ = size; }
  void setAppearance(platform::app::Appearance appearance) override { dark_ = appearance == platform::app::Appearance::dark; }
  base::Json dump() const override { return {{"page", {{"width", size_.width}, {"height", size_.height}}}}; }
  void draw(const platform::app::PixelBuffer& buffer, double scale) const override {
    cairo_surface_t* surface =
        cairo_image_surface_create_for_data(buffer.data, CAIRO_FORMAT_ARGB32, buffer.width, buffer.height, buffer.stride);
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, scale, scale);
    const double ink = dark_ ? 0.92 : 0.12;
    // Sidebar rows.
    for (int i = 0; i < 8; ++i) {
      cairo_set_source_rgba(cr, ink, ink, ink, i == 1 ? 0.55 : 0.3);
      cairo_rectangle(cr, 18, 56 + i * 30, 90 + (i * 37 % 50), 10);
      cairo_fill(cr);
    }
    // Cards of the conversation.
    const double left = 260;
    for (int card = 0; card < 3; ++card) {
      const double top = 40 + card * 140;
      if (top + 110 > size_.height) break;
      cairo_set_source_rgba(cr, dark_ ? 0.2 : 1, dark_ ? 0.2 : 1, dark_ ? 0.22 : 1, 0.92);
      cairo_rectangle(cr, left, top, size_.width - left - 40, 110);
      cairo_fill(cr);
      for (int line = 0; line < 4; ++line) {
        cairo_set_source_rgba(cr, ink, ink, ink, 0.7);
        cairo_rectangle(cr, left + 20, top + 20 + line * 20, (size_.width - left - 100) * (line == 3 ? 0.5 : 0.9), 8);
        cairo_fill(cr);
      }
    }
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    cairo_surface_destroy(surface);
  }
  const platform::app::HitRegion& hitRegion() const override { return hits_; }
  void pointer(const platform::app::ContentPointer&) override {}
  void scroll(const platform::app::ContentScroll& event) override { scrolled_ += event.dy; }
  bool key(const platform::app::InputEvent&) override { return false; }
  std::optional<platform::cursor::StandardCursor> cursorAt(platform::Point) const override { return std::nullopt; }

 private:
  platform::Size size_{};
  bool dark_ = false;
  double scrolled_ = 0;
  platform::app::HitRegion hits_;
};

}  // namespace

std::unique_ptr<HostWindow> HostWindow::create(const HostWindowOptions& options) {
  auto window = platform::app::Window::create({.contentRect = options.frame,
                                               .styleMask = platform::app::kStyleTitled | platform::app::kStyleResizable |
                                                            platform::app::kStyleFullSizeContentView});
  if (!window) return nullptr;
  window->setFrame(options.frame);
  window->setContent(std::make_shared<PageContent>());
  const double w = options.frame.width;
  const double h = options.frame.height;
  auto object = std::make_shared<HostWindowObject>(window->windowNumber(), options.vibrant);
  auto content = std::make_shared<View>(Rect{0, 0, w, h}, options.flipped);
  std::shared_ptr<View> behind;
  if (options.vibrant == "effect") behind = std::make_shared<platform::app::VisualEffectView>(Rect{0, 0, w, h});
  if (options.vibrant == "plain") behind = std::make_shared<View>(Rect{0, 0, w, h});
  if (behind) content->addSubview(behind);
  object->setBehind(behind);
  const double side = std::min(options.sidePanelWidth, w);
  auto page = std::make_shared<View>(Rect{0, 0, w - side, h}, true);
  content->addSubview(page);
  if (side > 0) content->addSubview(std::make_shared<View>(Rect{w - side, 0, side, h}, true));
  object->setContentView(content);
  object->setBackgroundColor(options.background);
  object->makeFirstResponder(page.get());
  platform::app::registerWindowObject(object);
  window->makeKeyAndOrderFront();

  auto host = std::unique_ptr<HostWindow>(new HostWindow());
  host->window_ = std::move(window);
  host->object_ = std::move(object);
  return host;
}

HostWindow::~HostWindow() = default;

std::array<std::uint8_t, 8> HostWindow::handle() const { return handleOf(*object_->contentView()); }

}  // namespace addon::testing
