#pragma once
// The real panel of a status controller on the virtual clock, for tests of the pages it shows:
// apply a view, open the panel, go to a page, click views found by their accessibility label,
// and read the dump, the lines written, the height the page asks for and the pixels it draws.

#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "apps/desktop/native/statusdock/status_controller.h"
#include "apps/desktop/native/statusdock/store.h"
#include "apps/desktop/native/statusdock/tests/harness.h"
#include "graphics/gobject_handles.h"
#include "platform/app_window.h"
#include "platform/virtual_clock.h"
#include "ui/tests/channel_gap.h"
#include "ui/tests/dump_queries.h"

namespace statusdock::panel::testing {

// A status controller with its store and the lines it writes, on the virtual clock.
struct ControlledPanel {
  platform::VirtualClock clock;
  statusdock::testing::CapturedOutput output;
  Bridge bridge = output.bridge();
  Fmt fmt{[] { return statusdock::Date{}; }};
  MenubarStore store{bridge, fmt};
  StatusController controller{store, bridge};
};

class OpenPanel : public ::testing::Test, protected ControlledPanel {
 protected:
  void apply(const base::Json& json) {
    std::string error;
    auto view = MBView::fromJson(json, error);
    ASSERT_TRUE(view) << error;
    store.apply(*view);
    advance(0.01);
  }
  // Applies `json` and opens the panel on the page it starts on, settled.
  void open(const base::Json& json) {
    apply(json);
    controller.open();
    advance(1);
  }
  // Applies `json`, opens the panel and shows `page` once the panel has settled.
  void openOn(const base::Json& json, const Page& page) {
    open(json);
    store.go(page);
    advance(1);
  }
  void close() {
    controller.close();
    advance(1);
  }
  void advance(double s) { ASSERT_TRUE(clock.advance(platform::seconds(s))); }
  platform::app::WindowContent& content() { return *controller.panel()->content(); }
  double asked() { return content().preferredSize().value_or(platform::Size{}).height; }
  base::Json dump() { return content().dump(); }
  bool shows(const std::string& label) { return content().frameOfLabel(label).has_value(); }
  bool hasPage(const std::string& kind) { return !ui::testing::ofKind(dump(), kind).empty(); }
  void click(const std::string& label) {
    const auto r = content().frameOfLabel(label);
    ASSERT_TRUE(r) << label;
    const platform::Point centre{r->x + r->width / 2, r->y + r->height / 2};
    content().pointer({platform::app::PointerPhase::down, centre});
    content().pointer({platform::app::PointerPhase::up, centre});
    advance(0.01);
  }
  void hover(platform::Point p) {
    content().pointer({platform::app::PointerPhase::moved, p});
    advance(0.01);
  }
  // The one node of `kind`; an empty object (and a failure) when there is not exactly one.
  base::Json one(const std::string& kind) {
    const auto nodes = ui::testing::ofKind(dump(), kind);
    EXPECT_EQ(nodes.size(), 1u) << kind;
    return nodes.size() == 1 ? nodes[0] : base::Json::object();
  }
};

// The labels (or another field's texts) starting with `prefix` of the views placed now, top to
// bottom, each once: those a dump, a drawing or accessibility can find.
inline std::vector<std::string> placedLabels(const base::Json& dump, const std::string& prefix,
                                             const std::string& field = "label") {
  std::vector<std::pair<double, std::string>> found;
  for (const base::Json& n : ui::testing::findAll(dump, [&prefix, &field](const base::Json& node) {
         return node.contains(field) && node[field].is_string() &&
                node[field].get<std::string>().starts_with(prefix) && node.contains("frame");
       })) {
    found.emplace_back(ui::testing::frameOf(n).y, n[field].get<std::string>());
  }
  std::sort(found.begin(), found.end());
  std::vector<std::string> labels;
  for (auto& [y, label] : found) {
    if (labels.empty() || labels.back() != label) labels.push_back(std::move(label));
  }
  return labels;
}

// One scroll gesture over the panel's content at `at`, moving it by `dy` points.
inline void scrollGesture(platform::app::WindowContent& content, platform::Point at, double dy) {
  content.scroll({at, 0, 0, platform::events::ScrollPhase::began});
  content.scroll({at, 0, dy, platform::events::ScrollPhase::changed});
  content.scroll({at, 0, 0, platform::events::ScrollPhase::ended});
}

// What `content` draws at `scale` into a clear buffer of `size` points, as its window has it
// drawn: the pixels, row after row.
inline std::vector<std::uint32_t> drawnPixels(const platform::app::WindowContent& content, platform::Size size,
                                              double scale) {
  graphics::SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(size.width * scale),
                                                          static_cast<int>(size.height * scale)));
  cairo_surface_flush(surface.get());
  content.draw({cairo_image_surface_get_data(surface.get()), cairo_image_surface_get_width(surface.get()),
                cairo_image_surface_get_height(surface.get()), cairo_image_surface_get_stride(surface.get())},
               scale);
  cairo_surface_mark_dirty(surface.get());
  return ui::pixelsOf(surface.get());
}

inline const std::string kPanelClosed = "{\"open\":false,\"type\":\"panel\"}\n";

}  // namespace statusdock::panel::testing
