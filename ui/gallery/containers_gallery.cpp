#include "ui/gallery/containers_gallery.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/virtual_clock.h"
#include "ui/component.h"
#include "graphics/gobject_handles.h"
#include "ui/gallery/flow_layout.h"
#include "ui/gallery/palette.h"
#include "ui/gallery/reorderable_list.h"
#include "ui/render.h"
#include "ui/scroll.h"
#include "ui/shape_view.h"
#include "ui/text_view.h"
#include "ui/view_host.h"
#include "ui/windowed_list.h"

namespace ui::gallery {
namespace {

constexpr double kPageWidth = 840;
constexpr double kMargin = 20;
constexpr double kColumn = 250;
constexpr double kGap = 25;

const std::vector<std::string> kTags{"C++",    "notch",   "island", "menu bar", "agents", "tubes",  "springs",
                                     "layout", "gesture", "flow",   "chips",    "scroll", "reorder", "namespaces"};

View chip(const std::string& label, Color color) {
  return text(label)
      .font(Font::system(12, FontWeight::medium))
      .foregroundColor(Color::hex(0xffffff))
      .padding(EdgeInsets{4, 10, 4, 10})
      .background(fill(Shape::capsule(), color));
}

View chips() {
  const std::vector<Color> colors{Color::hex(0x0a84ff), Color::hex(0x30d158), Color::hex(0xff9f0a),
                                  Color::hex(0xbf5af2), Color::hex(0xff375f)};
  std::vector<View> views;
  for (std::size_t i = 0; i < kTags.size(); ++i) views.push_back(chip(kTags[i], colors[i % colors.size()]).id(kTags[i]));
  return layout(FlowLayout(6, 6), std::move(views));
}

std::vector<ListItem> items() {
  return {{"inbox", "Inbox", Color::hex(0x0a84ff)},   {"build", "Build", Color::hex(0xff9f0a)},
          {"review", "Review", Color::hex(0x30d158)}, {"ship", "Ship", Color::hex(0xbf5af2)},
          {"rest", "Rest", Color::hex(0xff375f)}};
}

View caption(const std::string& s, double size = 12, FontWeight weight = FontWeight::regular) {
  return text(s).font(Font::system(size, weight)).foregroundColor(kInk);
}

class Page {
 public:
  Page(double height, double scale, Appearance appearance)
      : size_{kPageWidth, height}, scale_(scale),
        surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(size_.width * scale),
                                            static_cast<int>(size_.height * scale))),
        cr_(cairo_create(surface_.get())) {
    env_.appearance = appearance;
    RenderTree::layout(fillRect(kBack), size_, env_).draw(cr_.get(), scale_);
  }
  const Environment& env() const { return env_; }
  void draw(const View& v, Point at, Size size) {
    graphics::CairoSave save(cr_.get());
    cairo_translate(cr_.get(), at.x * scale_, at.y * scale_);
    RenderTree::layout(v.frame(size.width, size.height, Alignment::topLeading()), size, env_).draw(cr_.get(), scale_);
  }
  void draw(const ViewHost& host, Point at) {
    graphics::CairoSave save(cr_.get());
    cairo_translate(cr_.get(), at.x * scale_, at.y * scale_);
    host.draw(cr_.get(), scale_);
  }
  bool write(const std::string& path, std::string* error) {
    cairo_surface_flush(surface_.get());
    const cairo_status_t status = cairo_surface_write_to_png(surface_.get(), path.c_str());
    if (status == CAIRO_STATUS_SUCCESS) return true;
    if (error) *error = std::string("cannot write ") + path + ": " + cairo_status_to_string(status);
    return false;
  }

 private:
  Size size_;
  double scale_;
  Environment env_;
  graphics::SurfacePtr surface_;
  graphics::CairoPtr cr_;
};

}  // namespace

bool writeContainersPage(const std::string& path, double scale, Appearance appearance, std::string* error) {
  Page page(720, scale, appearance);
  // Presses, drags and animations happen at exact moments, on a clock of the page's own.
  platform::VirtualClock clock;
  auto settle = [&](double seconds) { clock.advance(platform::seconds(seconds)); };

  page.draw(caption("Containers written outside the kit, on its public layout protocol", 17, FontWeight::semibold),
            {kMargin, 16}, {kPageWidth - 2 * kMargin, 24});

  // A flow of chips at two widths.
  double y = 56;
  page.draw(caption("Flow layout, 380 points wide", 12, FontWeight::medium), {kMargin, y}, {380, 18});
  page.draw(caption("… and 240 points wide", 12, FontWeight::medium), {kMargin + 420, y}, {240, 18});
  page.draw(chips().frame(380, 110, Alignment::topLeading()), {kMargin, y + 24}, {380, 110});
  page.draw(chips().frame(240, 140, Alignment::topLeading()), {kMargin + 420, y + 24}, {240, 140});

  // The reorderable list: at rest, mid-drag of "Build" one and a half rows down, after the drop.
  y = 240;
  const Size listSize{kColumn, 5 * 36 + 4 * 4};
  const std::vector<std::string> titles{"Reorderable list at rest", "Dragging “Build” down", "Dropped: the rows glide"};
  for (std::size_t i = 0; i < titles.size(); ++i)
    page.draw(caption(titles[i], 12, FontWeight::medium), {kMargin + static_cast<double>(i) * (kColumn + kGap), y},
              {kColumn, 18});
  const Point row2{kColumn / 2, 36 + 4 + 18};  // the middle of "Build"
  ViewHost rest(reorderableList(items()), listSize, page.env());
  page.draw(rest, {kMargin, y + 24});
  ViewHost dragging(reorderableList(items()), listSize, page.env());
  dragging.pointer({PointerPhase::down, row2});
  for (double dy : {6.0, 30.0, 62.0}) {
    settle(1.0 / 60);
    dragging.pointer({PointerPhase::dragged, {row2.x, row2.y + dy}});
  }
  settle(0);
  page.draw(dragging, {kMargin + kColumn + kGap, y + 24});
  std::vector<std::string> dropped;
  ViewHost drop(reorderableList(items(), [&](const std::vector<std::string>& order) { dropped = order; }), listSize,
                page.env());
  drop.pointer({PointerPhase::down, row2});
  for (double dy : {6.0, 30.0, 62.0}) {
    settle(1.0 / 60);
    drop.pointer({PointerPhase::dragged, {row2.x, row2.y + dy}});
  }
  settle(0);
  drop.pointer({PointerPhase::up, {row2.x, row2.y + 62}});
  settle(0.1);  // mid-glide
  page.draw(drop, {kMargin + 2 * (kColumn + kGap), y + 24});

  // A horizontal scroll view set to a position, and a windowed list far down its rows.
  y = 480;
  page.draw(caption("Horizontal scroll, position set to 120", 12, FontWeight::medium), {kMargin, y}, {380, 18});
  std::optional<State<double>> across;
  ViewHost scroller(component("Scroller",
                              [&](Component& c) {
                                across = c.state("position", 0.0);
                                std::vector<View> views;
                                for (const auto& tag : kTags) views.push_back(chip(tag, Color::hex(0x0a84ff)));
                                return scrollView(hStack(std::move(views), VerticalAlignment::center(), 6).padding(6),
                                                  *across, Axis::horizontal)
                                    .background(fill(Shape::roundedRectangle(8), kInk.opacity(0.06)));
                              }),
                    {380, 40}, page.env());
  across->set(120);
  settle(0);
  page.draw(scroller, {kMargin, y + 24});

  // Rows of one height, known by their index: a row not yet built is told the height of those
  // measured, so a position far down lands on the row it names.
  int built = 0;
  std::vector<std::size_t> indices(10000);
  for (std::size_t i = 0; i < indices.size(); ++i) indices[i] = i;
  std::optional<State<double>> down;
  ViewHost windowed(
      component("Windowed",
                [&](Component& c) {
                  down = c.state("position", 0.0);
                  std::function<View(const std::size_t&)> row = [&built](const std::size_t& i) {
                    ++built;
                    return hStack({caption("Row " + std::to_string(i + 1)), spacer(),
                                   caption(std::to_string((i * 7919) % 1000)).foregroundColor(kInk.opacity(0.5))},
                                  VerticalAlignment::center(), 8)
                        .padding(EdgeInsets{0, 10, 0, 10})
                        .frame(FlexibleFrame{.minWidth = {}, .idealWidth = {}, .maxWidth = kInfinity,
                                             .minHeight = 28, .idealHeight = {}, .maxHeight = 28})
                        .background(fill(Shape::rectangle(), i % 2 ? kInk.opacity(0.04) : kInk.opacity(0.0)));
                  };
                  return windowedList<std::size_t>(
                             indices, [](const std::size_t& i) { return std::to_string(i); }, std::move(row),
                             {.expectedViewportHeight = 168, .estimatedRowHeight = 28},
                             [](const std::size_t&) { return std::string("row"); }, *down)
                      .background(fill(Shape::roundedRectangle(8), kInk.opacity(0.06)));
                }),
      {380, 168}, page.env());
  settle(0);
  built = 0;
  down->set(28 * 4321 + 10);
  settle(0);
  page.draw(caption("Windowed list of 10,000 rows scrolled to row 4,322: " + std::to_string(built) + " rows built", 12,
                    FontWeight::medium),
            {kMargin + 420, y}, {400, 18});
  page.draw(windowed, {kMargin + 420, y + 24});
  return page.write(path, error);
}

}  // namespace ui::gallery
